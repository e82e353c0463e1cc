// The application object as the program runs it, driven through its
// widgets: Connect and the iTunes tab are clicked, and deskwand-handheld,
// run as a child process in scripted mode, sends 0 and prints the frames it
// decodes.
#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CRemoteDlg.h"
#include "app/HotSyncFolder.h"
#include "e2e/HandheldLines.h"
#include "e2e/InProcessProgram.h"
#include "handheld/ToolProcess.h"
#include "link/LoopbackClient.h"
#include "pages/CControlPage.h"
#include "qt/settings/QtSettingsStore.h"
#include "resources/ResourceIds.h"
#include "support/LoopbackPort.h"
#include "ui/TabControl.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace resources;

constexpr int kWatchdogMs = InProcessProgram::kWatchdogMs;
constexpr const char* kHotSyncKey = "Software\\U.S. Robotics\\Pilot Desktop\\Core";

// deskwand-handheld, started when asked and then read to its end on a
// thread of its own, while the program's loop runs on this one.
class Handheld {
public:
    using Enough = std::function<bool(const std::vector<std::string>&)>;
    // enough: whether the lines it has printed are all the program waits
    // for before it closes.
    Handheld(std::vector<std::string> args, Enough enough)
        : m_args(std::move(args)), m_enough(std::move(enough)) {}
    // expected: how many lines it prints before the program is to close.
    Handheld(std::vector<std::string> args, std::size_t expected)
        : Handheld(std::move(args), [expected](const std::vector<std::string>& lines) {
              return lines.size() >= expected;
          }) {}
    ~Handheld() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    void Start() { m_process = std::make_unique<handheld_test::ToolProcess>(m_args); }
    // Its first line, before it runs on (--pty prints where it is).
    std::string FirstLine() { return m_process->ReadLine(5000); }
    void ReadToTheEnd() {
        if (!m_process) {
            Start();
        }
        m_thread = std::thread([this] {
            while (!m_enough(m_lines)) {
                std::string line = m_process->ReadLine(kWatchdogMs / 2);
                if (line.empty()) {
                    break;
                }
                m_lines.push_back(std::move(line));
            }
            m_seen = true;
            m_exitCode = m_process->Finish(kWatchdogMs / 2);
            m_done = true;
        });
    }
    // The expected lines came (or the wait for them ended).
    bool Seen() const { return m_seen; }
    // Once the program has ended: its exit code, all its lines, its errors.
    void Join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    int ExitCode() const { return m_exitCode; }
    std::vector<std::string> Lines() const {
        std::vector<std::string> lines = m_lines;
        lines.insert(lines.end(), m_process->Lines().begin(), m_process->Lines().end());
        return lines;
    }
    std::string Errors() const { return m_process ? m_process->Errors() : std::string(); }

private:
    std::vector<std::string> m_args;
    Enough m_enough;
    std::unique_ptr<handheld_test::ToolProcess> m_process;
    std::thread m_thread;
    std::vector<std::string> m_lines;
    std::atomic<bool> m_seen{false};
    std::atomic<bool> m_done{false};
    int m_exitCode = -1;
};

class LinkEndToEndTest : public InProcessProgram {
protected:
    // Clicks the iTunes tab, then Connect, then lets the handheld run; once
    // it has printed what it expects, clicks Exit. The click comes from a
    // call of its own: the close sequence may show a message box, whose loop
    // must still see the ticks that dismiss it.
    std::function<bool(CRemoteDlg&)> ConnectThenExit(Handheld& handheld,
                                                     std::function<void()> connected = {}) {
        return [this, &handheld, connected, state = 0](CRemoteDlg& main) mutable {
            if (state == 0 && ConnectOnITunes(main)) {
                EXPECT_EQ(main.GetCurrentPage(), &main.Page(2));
                EXPECT_FALSE(main.GetDlgItem(IDC_CONNECT)->IsWindowEnabled());
                if (connected) {
                    connected();
                }
                state = 1;
            } else if (state == 1 && main.Page(2).GetStateKey() != CControlPage::kNoConnection) {
                // The handheld starts (over TCP: connects) once the page has
                // polled its jukebox, so what it sees does not race the poll.
                handheld.ReadToTheEnd();
                state = 2;
            } else if (state == 2 && handheld.Seen()) {
                QTimer::singleShot(0, &app, [this, &main] { Click(main.GetDlgItem(IDOK)); });
                return true;
            }
            return false;
        };
    }

    // Once the iTunes tab is there: clicks it, then Connect.
    bool ConnectOnITunes(CRemoteDlg& main) {
        if (main.Item<ui::TabControl>(IDC_TAB)->GetItemCount() != 2) {
            return false;
        }
        ClickTab(main, 2);
        Click(main.GetDlgItem(IDC_CONNECT));
        return true;
    }
    // Frames as a page's status poll sends them.
    static void SendFramesDue(CRemoteDlg& main, int round) {
        main.SendStatusWord(static_cast<std::uint32_t>(round));
        main.SendStatusText("Ready");
    }
    // Starts a handheld run with --pty and makes the device it opened the
    // serial port of the settings, with the iTunes page active.
    void UseTheHandheldsPseudoTerminal(Handheld& handheld) {
        handheld.Start();
        const std::string first = handheld.FirstLine();
        const std::string::size_type at = first.find("/dev/");
        ASSERT_NE(at, std::string::npos) << first;
        settings.WriteProfileInt("Options", "IPSerial", 0);
        settings.WriteProfileString("Options", "ComPort",
                                    first.substr(at, first.find('"', at) - at));
        settings.WriteProfileInt("Options", "ActiveApp2", 1);
    }
};

// Over the pseudo-terminal the full state comes at Connect, again when the
// click on the tab is handled just after it and when the handheld's 0 asks
// for it, and the first poll's change comes in between, where depends on
// timing. Enough once the handheld shows the polled state and a second full
// state has come.
bool SerialLinkShowsThePolledState(const std::vector<std::string>& lines) {
    return FullStates(lines) >= 2 && Shown(lines) == Shown(kITunesFullState);
}

TEST_F(LinkEndToEndTest, OverTcpTheHandheldsZeroGetsTheShownPagesFullState) {
    const std::uint16_t port = fixtures::FreePort();
    settings.WriteProfileInt("Options", "IPSerial", 1);
    settings.WriteProfileString("Options", "IPPort", std::to_string(port));
    settings.WriteProfileInt("Options", "ActiveApp2", 1);
    // Started once the program listens; it runs until the program closes.
    Handheld handheld({"--connect", "127.0.0.1:" + std::to_string(port), "--script", "\\x00",
                       "--wait-ms", "5000"},
                      kITunesFullState.size());

    RunProgram(ConnectThenExit(handheld));
    handheld.Join();

    EXPECT_FALSE(watchdogFired);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(handheld.ExitCode(), 0) << handheld.Errors();
    EXPECT_EQ(handheld.Lines(), kITunesFullState) << handheld.Errors();
    // The close sequence saved the panel.
    QtSettingsStore after(settings.FilePath());
    EXPECT_EQ(after.GetProfileString("Options", "IPPort", ""), std::to_string(port));
    EXPECT_EQ(after.GetProfileInt("Options", "IPSerial", 7), 1u);
}

TEST_F(LinkEndToEndTest, OverAPseudoTerminalWithHotSyncSwitchedOffMeanwhile) {
    HotSyncFolder hotSync;
    hotSyncKey.WriteProfileString(kHotSyncKey, "Path", hotSync.Path());
    // The handheld makes the pair and waits for the program to open its end.
    // The shown page's full state comes at Connect, and again when asked.
    Handheld handheld({"--pty", "--open-wait-ms", "10000", "--then-wait-ms", "300", "--script",
                       "\\x00", "--wait-ms", "5000"},
                      SerialLinkShowsThePolledState);
    UseTheHandheldsPseudoTerminal(handheld);
    ASSERT_FALSE(HasFatalFailure());
    const std::string device = settings.GetProfileString("Options", "ComPort", "");

    std::string commWhileConnected;
    RunProgram(ConnectThenExit(handheld, [&] { commWhileConnected = hotSync.CommStatus(); }));
    handheld.Join();

    EXPECT_FALSE(watchdogFired);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(handheld.ExitCode(), 0) << handheld.Errors();
    const std::vector<std::string> lines = handheld.Lines();
    EXPECT_TRUE(StartsWith(lines, kITunesFullStateBeforePoll)) << testing::PrintToString(lines);
    EXPECT_TRUE(SerialLinkShowsThePolledState(lines)) << testing::PrintToString(lines);
    EXPECT_EQ(commWhileConnected, "0");
    EXPECT_EQ(hotSync.CommStatus(), "1") << "switched on again at the close";
    QtSettingsStore after(settings.FilePath());
    EXPECT_EQ(after.GetProfileString("Options", "ComPort", ""), device);
}

// A handheld that closes its connection without "X" while the program has
// frames to send: no box, and the next handheld is served. The frames are
// sent through the main window's own senders, as a page's poll would.
TEST_F(LinkEndToEndTest, OverTcpAHandheldThatClosesWithoutXLeavesNoBox) {
    const std::uint16_t port = fixtures::FreePort();
    settings.WriteProfileInt("Options", "IPSerial", 1);
    settings.WriteProfileString("Options", "IPPort", std::to_string(port));
    settings.WriteProfileInt("Options", "ActiveApp2", 1);
    const std::string address = "127.0.0.1:" + std::to_string(port);
    // Asks for the full state, then closes without a word.
    Handheld first({"--connect", address, "--script", "\\x00", "--wait-ms", "300"},
                   kITunesFullState.size());
    Handheld second({"--connect", address, "--script", "\\x00", "--wait-ms", "5000"},
                    kITunesFullState.size());

    int state = 0;
    int framesDue = 0;
    RunProgram([&](CRemoteDlg& main) {
        if (state == 0 && ConnectOnITunes(main)) {
            state = 4;
        } else if (state == 4 && main.Page(2).GetStateKey() != CControlPage::kNoConnection) {
            // Once the page has polled its jukebox, so that the first
            // handheld sees only the full state it asks for.
            first.ReadToTheEnd();
            state = 1;
        } else if (state == 1 && first.Seen()) {
            first.Join();  // it has gone
            state = 2;
        } else if (state == 2) {
            SendFramesDue(main, framesDue);
            if (++framesDue == 30) {
                second.ReadToTheEnd();
                state = 3;
            }
        } else if (state == 3 && second.Seen()) {
            QTimer::singleShot(0, &app, [this, &main] { Click(main.GetDlgItem(IDOK)); });
            return true;
        }
        return false;
    });
    second.Join();

    EXPECT_FALSE(watchdogFired);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(first.Lines(), kITunesFullState) << first.Errors();
    EXPECT_EQ(second.ExitCode(), 0) << second.Errors();
    EXPECT_EQ(second.Lines(), kITunesFullState) << second.Errors();
}

// The handheld's end of the pseudo-terminal goes away: one box says so, the
// frames that fail after it and the close sequence's show none more, and
// Exit ends the program at once.
TEST_F(LinkEndToEndTest, OverAPseudoTerminalWhoseOtherSideHasGoneOneBox) {
    Handheld handheld({"--pty", "--open-wait-ms", "10000", "--then-wait-ms", "300", "--script",
                       "\\x00", "--wait-ms", "300"},
                      2 * kITunesFullState.size());
    UseTheHandheldsPseudoTerminal(handheld);
    ASSERT_FALSE(HasFatalFailure());

    int state = 0;
    int framesDue = 0;
    RunProgram([&](CRemoteDlg& main) {
        if (state == 0 && ConnectOnITunes(main)) {
            handheld.ReadToTheEnd();
            state = 1;
        } else if (state == 1 && handheld.Seen() && !boxes.empty()) {
            state = 2;
        } else if (state == 2) {
            SendFramesDue(main, framesDue);
            if (++framesDue == 10) {
                QTimer::singleShot(0, &app, [this, &main] { Click(main.GetDlgItem(IDOK)); });
                return true;
            }
        }
        return false;
    });
    handheld.Join();

    EXPECT_FALSE(watchdogFired) << "Exit ended the program";
    const std::string first =
        "Error (" + std::to_string(EIO) + ") reading on serial port, process aborted\n";
    const std::string reason = ": Input/output error";
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].substr(0, first.size()), first) << boxes[0];
    EXPECT_TRUE(boxes[0].ends_with(reason)) << boxes[0];
}

// A handheld that asks and asks but never reads: the program goes on
// answering, closes it within its bounds with one message, and serves the
// next handheld.
TEST_F(LinkEndToEndTest, OverTcpAHandheldThatNeverReadsIsClosedAndTheNextServed) {
    const std::uint16_t port = fixtures::FreePort();
    settings.WriteProfileInt("Options", "IPSerial", 1);
    settings.WriteProfileString("Options", "IPPort", std::to_string(port));
    settings.WriteProfileInt("Options", "ActiveApp2", 1);
    Handheld next({"--connect", "127.0.0.1:" + std::to_string(port), "--script", "\\x00",
                   "--wait-ms", "5000"},
                  kITunesFullState.size());

    std::unique_ptr<LoopbackClient> slow;
    int state = 0;
    RunProgram([&](CRemoteDlg& main) {
        if (state == 0 && ConnectOnITunes(main)) {
            slow = std::make_unique<LoopbackClient>(port, "127.0.0.1", 4096);
            state = 1;
        } else if (state == 1 && boxes.empty()) {
            slow->Send(std::string(200, '\0'));  // two hundred full states, unread
        } else if (state == 1) {
            next.ReadToTheEnd();
            state = 2;
        } else if (state == 2 && next.Seen()) {
            QTimer::singleShot(0, &app, [this, &main] { Click(main.GetDlgItem(IDOK)); });
            return true;
        }
        return false;
    });
    next.Join();

    EXPECT_FALSE(watchdogFired);
    EXPECT_EQ(boxes, std::vector<std::string>{"Error (" + std::to_string(ETIMEDOUT) +
                                              ") writing on network port, process aborted\n" +
                                              std::to_string(port) + ": Connection timed out"});
    ASSERT_NE(slow, nullptr);
    EXPECT_TRUE(slow->ClosedByPeer(5000));
    EXPECT_EQ(next.Lines(), kITunesFullState) << next.Errors();
}

}  // namespace
