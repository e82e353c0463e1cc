// The poll tick on the serial link: every waiting byte to the shown page,
// a status poll when none came, bytes dropped while Setup is shown, the
// read error, the re-entry guard and a failure that escapes a page.
#include <sys/ioctl.h>

#include <cerrno>

#include "LinkFixture.h"
#include "automation/AutomationError.h"
#include "link/SerialPort.h"

namespace {

class SerialPollTest : public LinkTest {
protected:
    void SetUp() override {
        ConnectSerialOnITunes();
        ASSERT_TRUE(LinkOpen());
        dlg->writes.clear();
    }

    void Send(const std::string& bytes) { ASSERT_TRUE(pty.Send({bytes.begin(), bytes.end()})); }
    // Ticks until the page has count bytes (a pseudo-terminal hands large
    // writes on in pieces, and a tick reads a slice), with the port's
    // readiness seen between ticks; at most ~20 s.
    void TickUntilPageHas(std::size_t count) {
        for (int round = 0; round < 2000 && Page(2).bytes.size() < count; ++round) {
            Tick();
            if (Page(2).bytes.size() < count) {
                loop.PollIo(10);
            }
        }
    }
};

TEST_F(SerialPollTest, ATickDrainsEveryByteAndPollsOnlyWhenNoneCame) {
    Send("AB");
    Tick();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"iTunes byte 41", "iTunes byte 42"}));
    Tick();
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"iTunes refresh"});
}

TEST_F(SerialPollTest, AByteIsHandledWhenItArrivesWithoutWaitingForATick) {
    Send("A");
    ASSERT_GE(loop.PollIo(1000), 1);
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"iTunes byte 41"})
        << "read by the readiness, and no status poll: that is the tick's";
    Tick();
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"iTunes refresh"});
}

TEST_F(SerialPollTest, AFloodIsReadInSlicesByTicksAndReadinessInOrder) {
    std::vector<std::uint8_t> sent;
    for (int i = 0; i < 40 * kSerialReadSlice; ++i) {
        sent.push_back(static_cast<std::uint8_t>('a' + (i * 7) % 26));
    }
    ASSERT_TRUE(pty.Send(sent));
    int waiting = 0;
    for (int round = 0; round < 200 && waiting < static_cast<int>(sent.size()); ++round) {
        ::ioctl(dlg->SerialHandle(), FIONREAD, &waiting);
        pty.Receive(1, 5);
    }
    ASSERT_EQ(waiting, static_cast<int>(sent.size()));

    // Each tick and each readiness reads one slice and returns to the loop.
    loop.PollIo(0);
    EXPECT_EQ(Page(2).bytes.size(), static_cast<std::size_t>(kSerialReadSlice));
    Tick();
    EXPECT_EQ(Page(2).bytes.size(), static_cast<std::size_t>(2 * kSerialReadSlice));
    for (int round = 0; round < 1000 && Page(2).bytes.size() < sent.size(); ++round) {
        loop.PollIo(10);
    }
    EXPECT_EQ(Page(2).bytes, sent);
    EXPECT_TRUE(host.messageBoxes.empty());
}

TEST_F(SerialPollTest, BytesReachThePageUnchangedAndInOrder) {
    // Line ends, XON and XOFF, 0xFF, then more than a buffer's worth.
    std::vector<std::uint8_t> sent = {0x0A, 0x0D, 0x11, 0x13, 0xFF, 0x00, 0x03, 0x7F};
    for (int i = 0; i < 6000; ++i) {
        sent.push_back(static_cast<std::uint8_t>('a' + (i * 7) % 26));
    }
    ASSERT_TRUE(pty.Send(sent));
    TickUntilPageHas(sent.size());
    EXPECT_EQ(Page(2).bytes, sent);
    EXPECT_TRUE(host.messageBoxes.empty());
}

TEST_F(SerialPollTest, AFrameWithLineControlBytesGoesOutUnchanged) {
    const wire::KeyMap map = {0x0A, 0x0D, 0x11, 0x13, 0xFF, 0x00,
                              0x03, 0x04, 0x7F, 0x1A, 0x5C, 'S'};
    dlg->SendKeyMap(map);
    std::vector<std::uint8_t> frame = {0x5A, 0x45, 0x42, 0x04, 0x00, 0x0C};
    frame.insert(frame.end(), map.begin(), map.end());
    EXPECT_EQ(pty.Receive(frame.size(), 500), frame);
    EXPECT_TRUE(pty.Receive(1, 20).empty());
}

TEST_F(SerialPollTest, BytesWhileSetupIsShownAreDroppedAndNobodyIsPolled) {
    Show(-1);
    Send("ABC");
    Tick();
    Tick();
    EXPECT_TRUE(TakeJournal().empty());
    Show(2);
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"iTunes full state"});
    Tick();
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"iTunes refresh"}) << "the bytes are gone";
}

TEST_F(SerialPollTest, BytesGoToThePageShownWhenTheyAreRead) {
    Send("A");
    Show(0);
    Tick();
    Show(1);
    Send("B");
    Tick();
    EXPECT_TRUE(Page(2).bytes.empty());
    EXPECT_EQ(Page(0).bytes, std::vector<std::uint8_t>{'A'});
    EXPECT_EQ(Page(1).bytes, std::vector<std::uint8_t>{'B'});
}

TEST_F(SerialPollTest, AReadErrorIsShownOnceAndStopsThePolling) {
    pty.Hangup();
    loop.Advance(500);
    EXPECT_EQ(host.messageBoxes,
              std::vector<std::string>{"Error (" + std::to_string(EIO) +
                                       ") reading on serial port, process "
                                       "aborted\n" +
                                       pty.SlavePath() + ": Input/output error"});
    EXPECT_FALSE(loop.IsTimerSet(*dlg, CRemoteDlg::kPollTimer));
    // The port stays open and the panel locked; only closing is left.
    EXPECT_GE(dlg->SerialHandle(), 0);
    EXPECT_EQ(PanelEnabled(), (std::vector<bool>{false, false, false, false}));
}

TEST_F(SerialPollTest, AWriteErrorShows9009OnceForTheFramesOneWrite) {
    pty.Hangup();
    dlg->SendStatusWord(5);
    EXPECT_EQ(host.messageBoxes,
              std::vector<std::string>{"Error (" + std::to_string(EIO) +
                                       ") writing on serial port, process "
                                       "aborted\n" +
                                       pty.SlavePath() + ": Input/output error"});
    // The header waits for its payload, and both go in one write: that
    // write, made with the payload, is the one that fails.
    EXPECT_EQ(dlg->writes.size(), 2u);
    EXPECT_GE(dlg->SerialHandle(), 0);
    EXPECT_TRUE(loop.IsTimerSet(*dlg, CRemoteDlg::kPollTimer));
}

TEST_F(SerialPollTest, ATickThatComesWhileAPageCallWaitsIsSkipped) {
    // The full state's first write waits (as a network write or a message
    // box would), and a tick arrives meanwhile.
    bool inPollMeanwhile = false;
    std::vector<std::string> seenMeanwhile;
    dlg->duringWrite = [&](const Bytes&) {
        dlg->duringWrite = nullptr;
        inPollMeanwhile = dlg->InPoll();
        Tick();
        loop.Advance(200);
        seenMeanwhile = journal;
    };
    Send(std::string(1, '\0') + "B");
    Tick();
    EXPECT_TRUE(inPollMeanwhile);
    EXPECT_EQ(seenMeanwhile, (std::vector<std::string>{"iTunes byte 00", "iTunes full state"}))
        << "nothing read or polled inside the page's call";
    EXPECT_FALSE(dlg->InPoll());
    EXPECT_EQ(TakeJournal(),
              (std::vector<std::string>{"iTunes byte 00", "iTunes full state", "iTunes byte 42"}));
    EXPECT_EQ(DecodeFrames(pty.Receive(kRecordingFullStateBytes)), RecordingFullState(2));
}

TEST_F(SerialPollTest, AFailureThatEscapesAPageEndsTheTickButNotThePolling) {
    Page(2).onByte = [](std::uint8_t byte) {
        if (byte == 'E') {
            throw automation::AutomationError("The application has gone away.");
        }
    };
    Send("AEB");
    Tick();
    EXPECT_EQ(TakeJournal(), (std::vector<std::string>{"iTunes byte 41", "iTunes byte 45",
                                                       "box The application has gone away."}));
    EXPECT_FALSE(dlg->InPoll());
    EXPECT_TRUE(loop.IsTimerSet(*dlg, CRemoteDlg::kPollTimer));
    loop.Advance(CRemoteDlg::kPollPeriodMs);
    EXPECT_EQ(TakeJournal(), std::vector<std::string>{"iTunes byte 42"})
        << "the rest of the bytes wait for the next tick";
}

}  // namespace
