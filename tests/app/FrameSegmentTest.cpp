// A frame leaves whole: on a real loopback connection that can take it,
// each kind of frame arrives in one TCP segment, its header and payload
// sent together; so do the frames of one group.
#include <ostream>

#include "LinkFixture.h"

namespace {

struct SegmentCase {
    const char* name;
    std::function<void(CRemoteDlg&)> send;
    std::string frame;  // as DecodeFrames tells it
    friend void PrintTo(const SegmentCase& c, std::ostream* os) { *os << c.name; }
};

class FrameSegmentTest : public LinkTest, public ::testing::WithParamInterface<SegmentCase> {};

TEST_P(FrameSegmentTest, EachFrameArrivesInOneSegment) {
    const SegmentCase& c = GetParam();
    OpenWithPages();
    Show(2);
    ConnectNet();
    auto handheld = Handheld();
    // Two in a row, each whole in a segment of its own.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const unsigned before = handheld->DataSegmentsIn();
        c.send(*dlg);
        const std::string got = handheld->Receive(1 << 16, 200);
        EXPECT_EQ(DecodeFrames(got), std::vector<std::string>{c.frame});
        EXPECT_EQ(handheld->DataSegmentsIn() - before, 1u);
    }
    EXPECT_TRUE(host.messageBoxes.empty());
}

TEST_F(LinkTest, TheFramesOfAGroupArriveTogetherWhenTheOutermostGroupEnds) {
    OpenWithPages();
    Show(2);
    ConnectNet();
    auto handheld = Handheld();
    const unsigned before = handheld->DataSegmentsIn();
    dlg->BeginFrames();
    dlg->SendStatusWord(0x7F);
    dlg->BeginFrames();
    dlg->SendStatusText("Slide 2/7");
    dlg->EndFrames();
    EXPECT_EQ(handheld->Receive(1, 50), "") << "a frame left before its group ended";
    dlg->SendNotesText("");
    dlg->EndFrames();
    const std::vector<std::string> expected{"word 0000007F", "text 'Slide 2/7'", "notes ''"};
    EXPECT_EQ(DecodeFrames(handheld->Receive(1 << 16, 200)), expected);
    EXPECT_EQ(handheld->DataSegmentsIn() - before, 1u);
    // After the group, frames leave one by one again.
    dlg->SendStatusWord(0x01);
    EXPECT_EQ(DecodeFrames(handheld->Receive(1 << 16, 200)),
              std::vector<std::string>{"word 00000001"});
    EXPECT_TRUE(host.messageBoxes.empty());
}

const std::string kLongNotes(500, 'n');

INSTANTIATE_TEST_SUITE_P(
    Frames, FrameSegmentTest,
    ::testing::Values(
        SegmentCase{"StatusWord", [](CRemoteDlg& d) { d.SendStatusWord(0x7F); }, "word 0000007F"},
        SegmentCase{"StatusText", [](CRemoteDlg& d) { d.SendStatusText("Ready"); }, "text 'Ready'"},
        SegmentCase{"NotesText", [](CRemoteDlg& d) { d.SendNotesText(kLongNotes); },
                    "notes '" + kLongNotes + "'"},
        SegmentCase{"Capabilities", [](CRemoteDlg& d) { d.SendCapabilities(0x19FF); },
                    "caps 000019FF"},
        SegmentCase{"KeyMap",
                    [](CRemoteDlg& d) {
                        d.SendKeyMap({'S', 'N', 'P', 'F', 'L', 'E', '+', '-', 'T', 0, 0, 'W'});
                    },
                    "keys 534E50464C452B2D5400"
                    "0057"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
