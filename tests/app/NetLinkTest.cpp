// The network link through the main window: 'X' and the bytes after it, a
// newer connection, receive and send errors, the peer check, and nothing
// destroyed while its own handler is still running.
#include <unistd.h>

#include <cerrno>
#include <functional>
#include <ostream>

#include "LinkFixture.h"
#include "link/CLinkSocket.h"
#include "link/CListenSocket.h"

namespace {

// Each test starts with page 2 shown and the port listening, but no handheld yet. The writes and
// the journal are emptied after connecting, so counts and entries belong to the test alone.
class NetLinkTest : public LinkTest {
protected:
    void SetUp() override {
        OpenWithPages();
        Show(2);
        ConnectNet();
        ASSERT_NE(dlg->ListenSocket(), nullptr);
        dlg->writes.clear();
        TakeJournal();
    }

    // Polls until the shown page has count bytes (at most ~3 s).
    bool PageGets(std::size_t count) {
        return PollUntil([&] { return Page(2).bytes.size() >= count; });
    }
    std::string PageBytes() const { return {Page(2).bytes.begin(), Page(2).bytes.end()}; }
};

TEST_F(NetLinkTest, XClosesTheConnectionBeforeThePageSeesItAndTheRestOfTheBatchGoes) {
    auto handheld = Handheld();
    // Starts as the live client, so the null checked at the end can only come from the hook having
    // run at 'X' with the connection already gone.
    const CLinkSocket* clientAtX = Client();
    Page(2).onByte = [&](std::uint8_t byte) {
        if (byte == 'X') {
            clientAtX = Client();
        }
    };
    ASSERT_TRUE(handheld->Send("AXB"));
    ASSERT_TRUE(PageGets(2));
    // Gives the 'B' behind the 'X' time to turn up at the page, if it were still handed on.
    loop.PollIo(50);
    EXPECT_EQ(PageBytes(), "AX");
    EXPECT_EQ(clientAtX, nullptr);
    EXPECT_TRUE(handheld->ClosedByPeer());

    // Still listening: the handheld's next connection is served as before.
    auto again = Handheld();
    EXPECT_EQ(AskFullState(*again), RecordingFullState(2));
    EXPECT_TRUE(host.messageBoxes.empty());
}

// The 'A' shows that the first handheld was being served, and its journal entry is then dropped.
// An empty journal after the second connects therefore means that the page got no 'X' for the
// replaced one.
TEST_F(NetLinkTest, ANewerConnectionReplacesTheOldOneWithoutThePageBeingTold) {
    auto first = Handheld();
    ASSERT_TRUE(first->Send("A"));
    ASSERT_TRUE(PageGets(1));
    TakeJournal();

    auto second = Handheld();
    EXPECT_TRUE(first->ClosedByPeer());
    EXPECT_TRUE(TakeJournal().empty());
    ASSERT_TRUE(second->Send("B"));
    ASSERT_TRUE(PageGets(2));
    EXPECT_EQ(PageBytes(), "AB");
}

TEST_F(NetLinkTest, AResetIsALeaveThePageIsToldOfWithoutABox) {
    auto handheld = Handheld();
    handheld->Reset();
    ASSERT_TRUE(PageGets(1));
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"iTunes byte 58"}));
    EXPECT_EQ(Page(2).GetLinkState(), CControlPage::away);
    EXPECT_EQ(Client(), nullptr);
    auto again = Handheld();
    EXPECT_NE(Client(), nullptr);
}

TEST_F(NetLinkTest, MoreThanABufferIsHandedOnInOrder) {
    auto handheld = Handheld();
    std::string sent;
    for (int i = 0; i < 3 * 4096 + 123; ++i) {
        // Gives 12411 lowercase letters, so none is an 'X' that would end the connection. Each run
        // of 26 holds every letter and starts one letter later than the last (i = 0 gives 'a', i =
        // 26 gives 'b'). The pattern repeats only after 676 bytes, so a lost or swapped block of
        // 4096 shows up.
        sent += static_cast<char>('a' + (i * 7 + i / 26) % 26);
    }
    ASSERT_TRUE(handheld->Send(sent));
    ASSERT_TRUE(PageGets(sent.size()));
    EXPECT_EQ(PageBytes(), sent);
}

TEST_F(NetLinkTest, EveryTickPollsTheShownPageWhateverCameOverTheNetwork) {
    auto handheld = Handheld();
    ASSERT_TRUE(handheld->Send("A"));
    ASSERT_TRUE(PageGets(1));
    TakeJournal();
    loop.Advance(3 * CRemoteDlg::kPollPeriodMs);
    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{"iTunes refresh", "iTunes refresh", "iTunes refresh"}));
}

// The four writes are the direct one, the lone header, and the header and payload of the status
// text. The handheld that connects afterwards receives nothing, so what was written earlier is not
// kept for it.
TEST_F(NetLinkTest, WritingWithoutAHandheldSendsNothingAndSucceeds) {
    EXPECT_TRUE(dlg->Write({'Z', 'E', 'B'}));
    EXPECT_TRUE(dlg->SendFrameHeader(wire::FrameType::StatusWord, 4));
    dlg->SendStatusText("Ready");
    EXPECT_EQ(dlg->writes.size(), 4u) << "header and payload were both tried";
    auto handheld = Handheld();
    EXPECT_EQ(handheld->Receive(1, 30), "");
    EXPECT_TRUE(host.messageBoxes.empty());
}

TEST_F(NetLinkTest, AResetFoundBySendingIsALeaveWithoutABox) {
    auto handheld = Handheld();
    handheld->Reset();
    // The first frames may still be taken by the system; a later one finds
    // the connection gone, unless the read finds it first.
    for (int i = 0; i < 100 && Client() != nullptr; ++i) {
        dlg->SendStatusText("Ready");
        ::usleep(1000);
    }
    EXPECT_EQ(Client(), nullptr);
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"iTunes byte 58"}));
    dlg->SendStatusText("Ready");
    EXPECT_TRUE(host.messageBoxes.empty());
}

// The title tells whether a handheld is there, whichever way it went.
struct LeaveCase {
    const char* name;
    std::function<void(LoopbackClient&)> leave;
    friend void PrintTo(const LeaveCase& c, std::ostream* os) { *os << c.name; }
};

class TitleTest : public NetLinkTest, public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(TitleTest, ShowsTheHandheldsAddressUntilItLeaves) {
    const std::string listening = "Deskwand - listening on port " + std::to_string(port);
    EXPECT_EQ(dlg->GetWindowText(), listening);
    auto handheld = Handheld("127.0.0.5");
    EXPECT_EQ(dlg->GetWindowText(), "Deskwand - handheld at 127.0.0.5");

    GetParam().leave(*handheld);
    EXPECT_TRUE(PollUntil([&] { return dlg->GetWindowText() == "Deskwand - handheld left"; }))
        << dlg->GetWindowText();
    auto again = Handheld();
    EXPECT_EQ(dlg->GetWindowText(), "Deskwand - handheld at 127.0.0.1");
}

INSTANTIATE_TEST_SUITE_P(
    Leaves, TitleTest,
    ::testing::Values(LeaveCase{"X", [](LoopbackClient& h) { EXPECT_TRUE(h.Send("X")); }},
                      LeaveCase{"EndOfStream", [](LoopbackClient& h) { h.Close(); }},
                      LeaveCase{"ReceiveError", [](LoopbackClient& h) { h.Reset(); }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetLinkTest, AHandheldThatIsRefusedLeavesTheTitleAsItWas) {
    // With this test no address counts as the PC itself, so even a loopback client has to be asked
    // about.
    dlg->ListenSocket()->Peers().SetLoopbackTest([](std::uint32_t) { return false; });
    // The answer is queued before polling, since the question comes up inside the poll that
    // accepts the connection.
    host.QueueYesNo(false);
    auto stranger = std::make_unique<LoopbackClient>(port, "127.0.0.2");
    ASSERT_TRUE(PollUntil([&] { return !host.questions.empty(); }));
    EXPECT_TRUE(stranger->ClosedByPeer());
    EXPECT_EQ(dlg->GetWindowText(), "Deskwand - listening on port " + std::to_string(port));
}

// The peer check through the main window: a handheld at an address not yet
// allowed is held until the user answers the main window's question.
// 127.0.0.1 stands for the PC itself, 127.0.0.2 and .3 for the network.
struct PeerCase {
    const char* name;
    bool answer;
    friend void PrintTo(const PeerCase& c, std::ostream* os) { *os << c.name; }
};

class PeerTest : public NetLinkTest, public ::testing::WithParamInterface<PeerCase> {
protected:
    void SetUp() override {
        NetLinkTest::SetUp();
        dlg->ListenSocket()->Peers().SetLoopbackTest(
            [](std::uint32_t a) { return a == 0x7F000001; });
    }
};

// The current handheld shows what the answer changes. After Yes it is closed, the new one's 'S'
// reaches the page and the address is stored. After No it is still served, the 'S' never arrives,
// and the setting is still absent, so the default "-" comes back.
TEST_P(PeerTest, AnUnknownHandheldIsServedOnlyAfterYes) {
    auto current = Handheld();
    ASSERT_TRUE(current->Send("A"));
    ASSERT_TRUE(PageGets(1));

    host.QueueYesNo(GetParam().answer);
    auto stranger = std::make_unique<LoopbackClient>(port, "127.0.0.2");
    ASSERT_TRUE(PollUntil([&] { return !host.questions.empty(); }));
    EXPECT_EQ(host.questions,
              std::vector<std::string>{"Allow the handheld at 127.0.0.2 to connect?"});
    ASSERT_TRUE(stranger->Send("S"));
    if (GetParam().answer) {
        ASSERT_TRUE(PageGets(2));
        EXPECT_EQ(PageBytes(), "AS");
        EXPECT_TRUE(current->ClosedByPeer());
        EXPECT_EQ(store.GetProfileString("Options", "AllowedPeers", "-"), "127.0.0.2");
    } else {
        EXPECT_TRUE(stranger->ClosedByPeer());
        ASSERT_TRUE(current->Send("B"));
        ASSERT_TRUE(PageGets(2));
        EXPECT_EQ(PageBytes(), "AB");
        EXPECT_EQ(store.GetProfileString("Options", "AllowedPeers", "-"), "-");
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, PeerTest,
                         ::testing::Values(PeerCase{"Yes", true}, PeerCase{"No", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(NetLinkTest, ASecondUnknownHandheldWhileTheQuestionIsOpenIsClosedAtOnce) {
    dlg->ListenSocket()->Peers().SetLoopbackTest([](std::uint32_t) { return false; });
    std::unique_ptr<LoopbackClient> other;
    bool otherClosed = false;
    host.QueueYesNo(true);
    // Runs while the question is open: the second handheld connects and the loop is polled from
    // inside the question, for at most 100 rounds. Recording the close here proves that it did not
    // wait for the user's answer.
    host.duringQuestion = [&] {
        other = std::make_unique<LoopbackClient>(port, "127.0.0.3");
        for (int i = 0; i < 100 && !otherClosed; ++i) {
            loop.PollIo(5);
            otherClosed = other->ClosedByPeer(0);
        }
    };
    auto stranger = std::make_unique<LoopbackClient>(port, "127.0.0.2");
    // No client is set until the Yes has been given, so this also waits for the question to end.
    ASSERT_TRUE(PollUntil([&] { return Client() != nullptr; }));
    EXPECT_TRUE(otherClosed);
    EXPECT_EQ(host.questions.size(), 1u);
    ASSERT_TRUE(stranger->Send("S"));
    ASSERT_TRUE(PageGets(1));
    EXPECT_EQ(PageBytes(), "S");
}

// A page's message box during a byte's handling lets the network in: the
// connection whose receive handler is running is closed or replaced, and is
// destroyed only once that handler has returned.
struct ReentryCase {
    const char* name;
    std::string sent;  // the batch whose first byte brings up the box
    // Runs inside the message box; given the first handheld, may connect another.
    std::function<void(NetLinkTest&, LoopbackClient& first,
                       std::unique_ptr<LoopbackClient>& second)>
        meanwhile;
    std::string pageBytes;  // what the page saw, in order
    // True when meanwhile connected the second handheld; the test then carries on with that one
    // instead of making another.
    bool replaced;
    friend void PrintTo(const ReentryCase& c, std::ostream* os) { *os << c.name; }
};

// Makes the two helpers public, because the cases' lambdas are not members. They get a
// NetLinkTest& and cast it down, which holds since only this class's test calls them.
class ReentryTest : public NetLinkTest, public ::testing::WithParamInterface<ReentryCase> {
public:
    using NetLinkTest::Handheld;
    using NetLinkTest::PageGets;
};

TEST_P(ReentryTest, NothingIsDestroyedWhileItsHandlerRuns) {
    const ReentryCase& c = GetParam();
    auto first = Handheld();
    std::unique_ptr<LoopbackClient> second;
    Page(2).onByte = [&](std::uint8_t byte) {
        if (byte == 'A') {
            dlg->MessageBox("A page's message");
        }
    };
    // The hook clears itself before anything else, so a further box during the nested polling
    // would not run it again. The empty hook also tells the wait below that the box has been
    // reached.
    duringBox = [&] {
        duringBox = nullptr;
        c.meanwhile(*this, *first, second);
    };
    ASSERT_TRUE(first->Send(c.sent));
    ASSERT_TRUE(PollUntil([&] { return !host.messageBoxes.empty() && !duringBox; }));
    // Extra rounds after the outer handler has returned, so that leftover bytes of the batch would
    // reach the page before its bytes are compared.
    for (int round = 0; round < 10; ++round) {
        loop.PollIo(5);
    }
    EXPECT_EQ(PageBytes(), c.pageBytes);
    EXPECT_TRUE(first->ClosedByPeer());

    // The link carries on with the next connection.
    auto next = c.replaced ? std::move(second) : Handheld();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(AskFullState(*next), RecordingFullState(2));
}

INSTANTIATE_TEST_SUITE_P(Meanwhile, ReentryTest,
                         ::testing::Values(ReentryCase{"XFromTheSameHandheld", "A",
                                                       [](NetLinkTest& t, LoopbackClient& first,
                                                          std::unique_ptr<LoopbackClient>&) {
                                                           // Sent while the handler for 'A' is still inside the
                                                           // box. Polling from there brings the 'X' to the page
                                                           // and closes the connection, and the 'B' behind it
                                                           // is dropped, leaving "AX".
                                                           first.Send("XB");
                                                           static_cast<ReentryTest&>(t).PageGets(2);
                                                       },
                                                       "AX", false},
                                           ReentryCase{
                                               "ANewConnection", "ABC",
                                               [](NetLinkTest& t, LoopbackClient&,
                                                  std::unique_ptr<LoopbackClient>& second) {
                                                   // The new connection replaces the first while 'A' is
                                                   // being handled, so the "BC" left of that batch is
                                                   // dropped and the page has seen only "A".
                                                   second = static_cast<ReentryTest&>(t).Handheld();
                                               },
                                               "A", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
