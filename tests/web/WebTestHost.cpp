// The program as main() runs it, for tests in another process: the Qt host
// on whatever platform QT_QPA_PLATFORM names, except that its questions are
// answered by DESKWAND_TEST_ANSWER ("yes"; anything else is No) and its
// boxes are noted, not shown. It prints, one line each, flushed:
//   pairing: <pairing address> code: <6 digits>   for every new pair
//   question: <text>                              each question asked
//   box: <text>                                   each box
//   title: <main window title>                    each change
// Line breaks inside a text become spaces.
#include <QTimer>

#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <string>
#include <variant>

#include "app/CRemoteDlg.h"
#include "link/WebLink.h"
#include "qt/QtHost.h"
#include "qt/program/QtProgram.h"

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
    std::variant<StartupOptions, int> commandLine = qt::QtProgram::ReadCommandLine(argc, argv);
    if (const int* status = std::get_if<int>(&commandLine)) {
        return *status;
    }
    if (qEnvironmentVariable("XDG_CONFIG_HOME").isEmpty()) {
        std::cerr << "deskwand-webtest: XDG_CONFIG_HOME must name the test's folder\n";
        return 2;
    }
    qt::QtProgram program(argc, argv);
    AnsweringHost host(program.Host());
    QTimer report;
    QObject::connect(&report, &QTimer::timeout, [&host] { host.Report(); });
    report.start(20);
    program.Run(host, std::get<StartupOptions>(std::move(commandLine)));
    return 0;
}
