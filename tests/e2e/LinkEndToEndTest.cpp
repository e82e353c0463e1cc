// The application object as the program runs it (the Qt host, the settings
// files, the start-up services), driven through its widgets: Connect and
// the iTunes tab are clicked, and deskwand-handheld, run as a child process
// in scripted mode, sends 0 and prints the frames it decodes.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/CRemoteApp.h"
#include "app/CRemoteDlg.h"
#include "app/HotSyncFolder.h"
#include "app/SystemPlatform.h"
#include "e2e/HandheldLines.h"
#include "handheld/ToolProcess.h"
#include "pages/CControlPage.h"
#include "qt/QtEventLoop.h"
#include "qt/QtHost.h"
#include "qt/QtTabWidget.h"
#include "qt/settings/QtSettingsStore.h"
#include "resources/ResourceIds.h"
#include "support/LoopbackPort.h"
#include "support/TempFolder.h"
#include "ui/Desktop.h"
#include "ui/TabControl.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

using namespace resources;

// Long enough for any of these runs, short enough to end a stuck one.
constexpr int kWatchdogMs = 20000;
constexpr const char* kHotSyncKey = "Software\\U.S. Robotics\\Pilot Desktop\\Core";

// deskwand-handheld, started when asked and then read to its end on a
// thread of its own, while the program's loop runs on this one.
class Handheld {
public:
    // expected: how many lines it prints before the program is to close.
    Handheld(std::vector<std::string> args, std::size_t expected)
        : m_args(std::move(args)), m_expected(expected) {}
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
            for (std::size_t i = 0; i < m_expected; ++i) {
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
    std::size_t m_expected;
    std::unique_ptr<handheld_test::ToolProcess> m_process;
    std::thread m_thread;
    std::vector<std::string> m_lines;
    std::atomic<bool> m_seen{false};
    std::atomic<bool> m_done{false};
    int m_exitCode = -1;
};

class LinkEndToEndTest : public testing::Test {
protected:
    static void SetUpTestSuite() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    LinkEndToEndTest() { QApplication::setQuitOnLastWindowClosed(false); }

    // Runs the program's main window with step() called every 10 ms from
    // inside its loop until step() returns true; the watchdog ends a stuck
    // run. Message boxes are dismissed and noted.
    void RunProgram(const std::function<bool(CRemoteDlg&)>& step) {
        int elapsed = 0;
        bool stepping = true;
        QTimer ticks;
        QObject::connect(&ticks, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->text().toStdString());
                box->accept();
                return;
            }
            CRemoteDlg* main = MainWindow();
            if (stepping && main != nullptr) {
                stepping = !step(*main);
            }
            if (++elapsed * 10 >= kWatchdogMs && main != nullptr) {
                watchdogFired = true;
                main->EndDialog(ui::IDCANCEL);
            }
        });
        ticks.start(10);
        SystemPlatform platform;
        CRemoteApp remote(desktop, settings, hotSyncKey, platform);
        remote.InitInstance();
    }

    // The main window while it runs: the window of a top-level widget.
    CRemoteDlg* MainWindow() const {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            if (auto* main = dynamic_cast<CRemoteDlg*>(host.WindowAt(widget))) {
                return main->Exists() ? main : nullptr;
            }
        }
        return nullptr;
    }

    // A click with the mouse on the control's widget.
    void Click(ui::Window* control) {
        QWidget* widget = control != nullptr ? host.WidgetOf(*control) : nullptr;
        ASSERT_NE(widget, nullptr);
        QTest::mouseClick(widget, Qt::LeftButton);
    }
    // A click on the tab of the application page with that index.
    void ClickTab(CRemoteDlg& main, int index) {
        auto* tabs = main.Item<ui::TabControl>(IDC_TAB);
        auto* widget = dynamic_cast<qt::QtTabWidget*>(host.WidgetOf(*tabs));
        ASSERT_NE(widget, nullptr);
        for (int i = 0; i < tabs->GetItemCount(); ++i) {
            if (tabs->GetItemData(i) == IDD_POWERPOINT + index) {
                QTest::mouseClick(&widget->Bar(), Qt::LeftButton, {},
                                  widget->Bar().tabRect(i).center());
                return;
            }
        }
        ADD_FAILURE() << "no tab for page " << index;
    }

    // Clicks the iTunes tab, then Connect, then lets the handheld run; once
    // it has printed what it expects, clicks Exit. The click comes from a
    // call of its own: the close sequence may show a message box, whose loop
    // must still see the ticks that dismiss it.
    std::function<bool(CRemoteDlg&)> ConnectThenExit(Handheld& handheld,
                                                     std::function<void()> connected = {}) {
        return [this, &handheld, connected, state = 0](CRemoteDlg& main) mutable {
            auto* tabs = main.Item<ui::TabControl>(IDC_TAB);
            if (state == 0 && tabs->GetItemCount() == 2) {
                ClickTab(main, 2);
                EXPECT_EQ(main.GetCurrentPage(), &main.Page(2));
                Click(main.GetDlgItem(IDC_CONNECT));
                EXPECT_FALSE(main.GetDlgItem(IDC_CONNECT)->IsWindowEnabled());
                if (connected) {
                    connected();
                }
                handheld.ReadToTheEnd();
                state = 1;
            } else if (state == 1 && handheld.Seen()) {
                QTimer::singleShot(0, &app, [this, &main] { Click(main.GetDlgItem(IDOK)); });
                return true;
            }
            return false;
        };
    }

    int argc = 1;
    char name[4] = "e2e";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
    qt::QtEventLoop loop;
    qt::QtHost host{loop};
    ui::Desktop desktop{loop, host};
    fixtures::TempFolder folder;
    QtSettingsStore settings{QString::fromStdString(folder.File("Deskwand.conf").string())};
    QtSettingsStore hotSyncKey{QString::fromStdString(folder.File("Pilot Desktop.conf").string())};

    std::vector<std::string> boxes;
    bool watchdogFired = false;

private:
    CRemoteDlg* m_main = nullptr;
};

// What the handheld prints: the full state it asked for, then what the
// close sequence tells it as the shown page lets go of its application.
std::vector<std::string> FullStateThenClose() {
    std::vector<std::string> lines = kITunesFullState;
    lines.insert(lines.end(), kClosing.begin(), kClosing.end());
    return lines;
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
    EXPECT_EQ(handheld.Lines(), FullStateThenClose()) << handheld.Errors();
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
                      2 * kITunesFullState.size());
    handheld.Start();
    const std::string first = handheld.FirstLine();
    const std::string::size_type at = first.find("/dev/");
    ASSERT_NE(at, std::string::npos) << first;
    const std::string device = first.substr(at, first.find('"', at) - at);
    settings.WriteProfileInt("Options", "IPSerial", 0);
    settings.WriteProfileString("Options", "ComPort", device);
    settings.WriteProfileInt("Options", "ActiveApp2", 1);

    std::string commWhileConnected;
    RunProgram(ConnectThenExit(handheld, [&] { commWhileConnected = hotSync.CommStatus(); }));
    handheld.Join();

    EXPECT_FALSE(watchdogFired);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(handheld.ExitCode(), 0) << handheld.Errors();
    std::vector<std::string> expected = kITunesFullState;
    for (const std::string& line : FullStateThenClose()) {
        expected.push_back(line);
    }
    EXPECT_EQ(handheld.Lines(), expected) << handheld.Errors();
    EXPECT_EQ(commWhileConnected, "0");
    EXPECT_EQ(hotSync.CommStatus(), "1") << "switched on again at the close";
    QtSettingsStore after(settings.FilePath());
    EXPECT_EQ(after.GetProfileString("Options", "ComPort", ""), device);
}

}  // namespace
