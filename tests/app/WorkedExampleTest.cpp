// The frames of the protocol's own examples, byte for byte, as the handheld
// reads them from a real loopback connection to the main window with its
// real pages: each page's full state before its first status poll, a text
// cut to 500 bytes, an empty text and "Ready".
#include <ostream>

#include "LinkFixture.h"
#include "handheld/WorkedExample.h"
#include "link/FrameDecoder.h"
#include "pages/CControlPage.h"

namespace {

using Frames = std::vector<std::vector<std::uint8_t>>;

class WorkedExampleTest : public LinkTest {
protected:
    void SetUp() override {
        for (int i = 0; i < CRemoteDlg::kPageCount; ++i) {
            StoreInt("ActiveApp" + std::to_string(i), 1);
        }
        Open();
        ConnectNet();
        ASSERT_NE(dlg->ListenSocket(), nullptr);
    }

    // What the handheld reads: count bytes, decoded into frames, each frame
    // checked to be exactly the bytes it came in.
    Frames Read(LoopbackClient& handheld, std::size_t count) {
        const std::string got = handheld.Receive(count, 1000);
        EXPECT_TRUE(handheld.Receive(1, 20).empty()) << "nothing more";
        const std::vector<std::uint8_t> bytes(got.begin(), got.end());
        wire::FrameDecoder decoder;
        Frames frames;
        std::size_t at = 0;
        for (const auto& event : decoder.Feed(bytes)) {
            EXPECT_TRUE(event.IsFrame()) << event.Describe();
            const std::size_t size = wire::kHeaderSize + event.payload.size();
            frames.emplace_back(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                                bytes.begin() + static_cast<std::ptrdiff_t>(at + size));
            at += size;
        }
        EXPECT_EQ(at, bytes.size());
        return frames;
    }
};

struct FullStateCase {
    const char* name;
    int index;
    Frames frames;
    friend void PrintTo(const FullStateCase& c, std::ostream* os) { *os << c.name; }
};

class FullStateTest : public WorkedExampleTest,
                      public ::testing::WithParamInterface<FullStateCase> {};

TEST_P(FullStateTest, TheHandheldsZeroGetsThePagesFullState) {
    const FullStateCase& c = GetParam();
    Show(c.index);
    auto handheld = Handheld();
    ASSERT_TRUE(handheld->Send(std::string(1, '\0')));
    ASSERT_TRUE(PollUntil([&] { return dlg->Page(c.index).GetLinkState() != CControlPage::away; }));
    EXPECT_EQ(Read(*handheld, handheld_test::Joined(c.frames).size()), c.frames);
}

// The player pages differ only in their short names; the PowerPoint page has
// its own capability word and map.
const Frames kPlayerFullState = handheld_test::kITunesFullState;
Frames PowerPointFullState() {
    Frames frames = handheld_test::kITunesFullState;
    frames[0] = {0x5A, 0x45, 0x42, 0x03, 0x00, 0x04, 0x00, 0x00, 0x19, 0xFF};
    frames[1] = {0x5A, 0x45, 0x42, 0x04, 0x00, 0x0C, 0x00, 0x00, 0x50,
                 0x4E, 0x53, 0x50, 0x4E, 0x53, 0x53, 0x50, 0x4E, 0x00};
    return frames;
}

INSTANTIATE_TEST_SUITE_P(Pages, FullStateTest,
                         ::testing::Values(FullStateCase{"PowerPoint", 0, PowerPointFullState()},
                                           FullStateCase{"MediaPlayer", 1, kPlayerFullState},
                                           FullStateCase{"iTunes", 2, kPlayerFullState}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(WorkedExampleTest, TextFramesOfTheExamples) {
    std::vector<std::uint8_t> cut = {0x5A, 0x45, 0x42, 0x01, 0x01, 0xF5};
    cut.insert(cut.end(), 500, 'a');
    cut.push_back(0x00);
    const struct {
        const char* name;
        std::function<void()> send;
        std::vector<std::uint8_t> frame;
    } cases[] = {
        {"600 characters", [&] { dlg->SendStatusText(std::string(600, 'a')); }, cut},
        {"empty notes",
         [&] { dlg->SendNotesText(""); },
         {0x5A, 0x45, 0x42, 0x02, 0x00, 0x01, 0x00}},
        {"empty status",
         [&] { dlg->SendStatusText(""); },
         {0x5A, 0x45, 0x42, 0x01, 0x00, 0x01, 0x00}},
        {"Ready", [&] { dlg->SendStatusText("Ready"); }, handheld_test::kReadyFrame},
    };
    auto handheld = Handheld();
    for (const auto& c : cases) {
        c.send();
        EXPECT_EQ(Read(*handheld, c.frame.size()), Frames{c.frame}) << c.name;
    }
}

}  // namespace
