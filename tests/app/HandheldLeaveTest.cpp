// A handheld that vanishes (its program killed, its network lost) resets the
// connection: that is a leave like the end of the stream, with no box, and
// the shown page does what 'X' makes it do, so the minimised main window
// comes back unless the disconnect is ignored.
#include <ostream>

#include "LinkFixture.h"
#include "link/CLinkSocket.h"
#include "pages/RemoteMessages.h"

namespace {

struct VanishCase {
    const char* name;
    // Frames wait unread at the handheld when it closes: the close is a
    // reset. Otherwise it resets with SO_LINGER 0.
    bool framesUnread;
    bool ignoreDisconnect;
    friend void PrintTo(const VanishCase& c, std::ostream* os) { *os << c.name; }
};

class HandheldLeaveTest : public LinkTest, public ::testing::WithParamInterface<VanishCase> {};

TEST_P(HandheldLeaveTest, AResetIsALeaveWithNoBoxAndTheMainWindowBack) {
    const VanishCase& c = GetParam();
    realPage = 0;  // the PowerPoint page as it is: its 'X' restores the main window
    OpenWithPages({0, 2});
    Show(0);
    dlg->SendMessage(WM_SETIGNOREDISCONNECT, 0, c.ignoreDisconnect ? 1 : 0);
    ConnectNet();
    auto handheld = Handheld();
    ASSERT_TRUE(handheld->Send(std::string(1, '\0')));
    ASSERT_TRUE(PollUntil([&] { return Client() != nullptr && Client()->WaitingBytes() == 0; }));
    dlg->ShowWindow(ui::SW_MINIMIZE);  // as the slide show leaves it
    ASSERT_EQ(dlg->GetShowState(), ui::ShowState::Minimized);

    if (c.framesUnread) {
        dlg->SendStatusText("Ready");
        ASSERT_TRUE(PollUntil([&] { return Client()->WaitingBytes() == 0; }));
        handheld->Close();
    } else {
        handheld->Reset();
    }
    // Frames keep coming from the page meanwhile, as a poll makes them.
    ASSERT_TRUE(PollUntil([&] {
        dlg->SendStatusText("Ready");
        return Client() == nullptr;
    })) << "released";

    EXPECT_TRUE(host.messageBoxes.empty()) << host.messageBoxes.front();
    EXPECT_EQ(dlg->GetWindowText(), "Deskwand - handheld left");
    EXPECT_EQ(dlg->GetShowState(),
              c.ignoreDisconnect ? ui::ShowState::Minimized : ui::ShowState::Normal);

    auto next = Handheld();
    ASSERT_TRUE(next->Send(std::string(1, '\0')));
    std::string got;
    EXPECT_TRUE(PollUntil([&] { return !(got += next->Receive(1, 1)).empty(); }))
        << "the next handheld is served";
}

INSTANTIATE_TEST_SUITE_P(Vanishes, HandheldLeaveTest,
                         ::testing::Values(VanishCase{"ClosedWithFramesUnread", true, false},
                                           VanishCase{"LingerZero", false, false},
                                           VanishCase{"LingerZeroIgnored", false, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
