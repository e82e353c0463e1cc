// The program as main.cpp runs it, for tests in another process: the Qt host
// on whatever platform QT_QPA_PLATFORM names, except that its questions are
// answered by DESKWAND_TEST_ANSWER ("yes"; anything else is No) and its
// boxes are noted, not shown. It prints, one line each, flushed:
//   pairing: <pairing address> code: <6 digits>   for every new pair
//   question: <text>                              each question asked
//   box: <text>                                   each box
//   title: <main window title>                    each change
// Line breaks inside a text become spaces.
#include <QApplication>
#include <QTimer>

#include <cstdlib>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CRemoteApp.h"
#include "app/CRemoteDlg.h"
#include "app/StartupOptions.h"
#include "app/SystemPlatform.h"
#include "link/WebLink.h"
#include "qt/QtEventLoop.h"
#include "qt/QtHost.h"
#include "qt/settings/QtSettingsStore.h"
#include "ui/Desktop.h"

namespace {

std::string OneLine(std::string text) {
    for (char& c : text) {
        c = c == '\n' || c == '\r' ? ' ' : c;
    }
    return text;
}

void Say(const std::string& what, const std::string& text) {
    std::cout << what << ": " << OneLine(text) << std::endl;
}

// The Qt host with scripted answers.
class AnsweringHost final : public ui::Host {
public:
    explicit AnsweringHost(qt::QtHost& host) : m_host(host) {
        const char* answer = std::getenv("DESKWAND_TEST_ANSWER");
        m_yes = answer != nullptr && std::string(answer) == "yes";
    }

    void WindowCreated(ui::Window& window) override {
        m_host.WindowCreated(window);
        if (auto* main = dynamic_cast<CRemoteDlg*>(&window)) {
            m_main = main;
        }
    }
    void WindowDestroyed(ui::Window& window) override {
        if (&window == m_main) {
            m_main = nullptr;
        }
        m_host.WindowDestroyed(window);
    }
    void WindowChanged(ui::Window& window, ui::Change change) override {
        m_host.WindowChanged(window, change);
    }
    void MessageBox(ui::Window*, const std::string& text) override { Say("box", text); }
    bool AskYesNo(ui::Window*, const std::string& text) override {
        Say("question", text);
        return m_yes;
    }
    std::optional<std::string> GetOpenFileName(ui::Window*, const std::string&,
                                               const std::string&) override {
        return std::nullopt;
    }
    void FlushPaint() override { m_host.FlushPaint(); }

    // What the tests read, looked at often.
    void Report() {
        if (m_main == nullptr) {
            return;
        }
        if (const std::string title = m_main->GetWindowText(); title != m_title) {
            m_title = title;
            Say("title", title);
        }
        WebLink* web = m_main->GetWebLink();
        if (web == nullptr) {
            m_pair = 0;
            return;
        }
        web->RenewPairIfDue();
        if (web->GetPairing().PairNumber() != m_pair) {
            m_pair = web->GetPairing().PairNumber();
            Say("pairing", web->PairingAddress() + " code: " + web->GetPairing().Code());
        }
    }

private:
    qt::QtHost& m_host;
    bool m_yes = false;
    CRemoteDlg* m_main = nullptr;
    std::string m_title;
    std::uint64_t m_pair = 0;
};

}  // namespace

int main(int argc, char** argv) {
    StartupOptions options;
    try {
        options = StartupOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "deskwand-webtest: " << e.what() << '\n';
        return 2;
    }
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Deskwand"));
    QApplication::setQuitOnLastWindowClosed(false);

    qt::QtEventLoop loop;
    qt::QtHost qtHost(loop);
    AnsweringHost host(qtHost);
    ui::Desktop desktop(loop, host);
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&host] { host.Report(); });
    report.start(20);

    const QString configFolder = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (configFolder.isEmpty()) {
        std::cerr << "deskwand-webtest: XDG_CONFIG_HOME must name the test's folder\n";
        return 2;
    }
    QtSettingsStore settings(
        QString::fromStdString(CRemoteApp::SettingsFilePath(configFolder.toStdString())));
    QtSettingsStore hotSyncKey(configFolder + QStringLiteral("/U.S. Robotics/Pilot Desktop.conf"));
    SystemPlatform platform;
    CRemoteApp remote(desktop, settings, hotSyncKey, platform, std::move(options));
    remote.InitInstance();
    return 0;
}
