// One failure, one message: a handheld that closes its connection without
// "X" goes quietly (no box, nothing more written to it, the page told as
// for "X"),
// and the next one is served; a serial port whose other side has gone shows
// one box, and the close sequence none more.
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ostream>

#include "LinkFixture.h"
#include "link/CLinkSocket.h"
#include "support/WaitUntil.h"
#include "ui/Button.h"

namespace {

constexpr int kWaitMs = 10000;

TEST_F(LinkTest, AHandheldThatClosesWithoutXWhileFramesAreDueGoesQuietly) {
    OpenWithPages();
    Show(2);
    ConnectNet();
    auto handheld = Handheld();
    EXPECT_EQ(AskFullState(*handheld), RecordingFullState(2));
    const std::int32_t linkState = Page(2).GetLinkState();
    handheld->Close();
    ASSERT_TRUE(
        fixtures::WaitUntil([&] { return Client() != nullptr && Client()->PeerGone(); }, kWaitMs))
        << "the close did not reach the program's end";

    // Frames before the program has read the end of the stream, and after.
    dlg->SendStatusText("Ready");
    EXPECT_TRUE(Client() == nullptr || !Client()->HasOutput()) << "nothing more is written";
    for (int i = 0; i < 5; ++i) {
        dlg->SendStatusWord(static_cast<std::uint32_t>(i));
        dlg->SendNotesText("notes");
        loop.PollIo(5);
        loop.Advance(CRemoteDlg::kPollPeriodMs);
    }
    EXPECT_EQ(Client(), nullptr) << "released at once";
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_NE(linkState, CControlPage::away);
    EXPECT_EQ(Page(2).GetLinkState(), CControlPage::away) << "a leave: the page is told";
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "iTunes byte 58"), 1);
    TakeJournal();

    auto next = Handheld();
    EXPECT_EQ(AskFullState(*next), RecordingFullState(2));
    EXPECT_TRUE(host.messageBoxes.empty());
}

struct GoneCase {
    const char* name;
    bool writeFirst;  // a frame finds the port gone before a read does
    const char* box;
    friend void PrintTo(const GoneCase& c, std::ostream* os) { *os << c.name; }
};

class SerialGoneTest : public LinkTest, public ::testing::WithParamInterface<GoneCase> {};

TEST_P(SerialGoneTest, OneBoxAndTheCloseSequenceShowsNoneMore) {
    ConnectSerialOnITunes();
    ASSERT_TRUE(LinkOpen());
    pty.Hangup();

    if (GetParam().writeFirst) {
        dlg->SendStatusText("Ready");
    }
    loop.PollIo(10);
    loop.Advance(5 * CRemoteDlg::kPollPeriodMs);
    for (int i = 0; i < 5; ++i) {
        dlg->SendStatusWord(static_cast<std::uint32_t>(i));
        dlg->SendStatusText("Ready");
    }
    EXPECT_EQ(host.messageBoxes,
              std::vector<std::string>{"Error (" + std::to_string(EIO) + ") " + GetParam().box +
                                       " on serial port, process aborted\n" + pty.SlavePath() +
                                       ": Input/output error"});
    // Exit: the pages' closing frames fail the same way, silently.
    Page(2).onClose = [&] {
        dlg->SendStatusWord(0);
        dlg->SendStatusText("No connection");
    };
    dlg->Item<ui::Button>(ui::IDOK)->Click();
    EXPECT_FALSE(LinkOpen());
    EXPECT_EQ(host.messageBoxes.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Order, SerialGoneTest,
                         ::testing::Values(GoneCase{"ReadFindsItFirst", false, "reading"},
                                           GoneCase{"WriteFindsItFirst", true, "writing"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
