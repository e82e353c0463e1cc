// The built program itself, under a virtual X display: its settings files in
// a fresh home folder, the iTunes tab and Connect chosen with the keyboard
// and the mouse as a user would, and deskwand-handheld over TCP or a
// pseudo-terminal. Skipped where there is no Xvfb or xdotool.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "app/HotSyncFolder.h"
#include "e2e/ChildProcess.h"
#include "e2e/HandheldLines.h"
#include "support/LoopbackPort.h"
#include "support/TempFolder.h"

#include <netinet/in.h>
#include <sys/socket.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 10000;

std::string FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    std::istringstream folders(path != nullptr ? path : "");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const fs::path candidate = fs::path(folder) / name;
        if (::access(candidate.c_str(), X_OK) == 0) {
            return candidate.string();
        }
    }
    return {};
}

// Whether something listens on the port, as the system's table of TCP
// sockets says (state 0A); waits at most kWaitMs.
bool Listening(std::uint16_t port) {
    char local[16];
    std::snprintf(local, sizeof local, ":%04X ", port);
    for (int round = 0; round < kWaitMs / 20; ++round) {
        std::ifstream table("/proc/net/tcp");
        for (std::string line; std::getline(table, line);) {
            if (line.find(local) != std::string::npos && line.find(" 0A ") != std::string::npos) {
                return true;
            }
        }
        ::poll(nullptr, 0, 20);
    }
    return false;
}

void WriteFile(const fs::path& file, const std::string& text) {
    fs::create_directories(file.parent_path());
    std::ofstream(file) << text;
}

std::string ReadFile(const fs::path& file) {
    std::ifstream in(file);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

struct LinkCase {
    const char* name;
    bool serial;
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramEndToEndTest : public testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override {
        const std::string xvfb = FindProgram("Xvfb");
        m_xdotool = FindProgram("xdotool");
        if (xvfb.empty() || m_xdotool.empty()) {
            GTEST_SKIP() << "needs Xvfb and xdotool";
        }
        m_display = StartServer(xvfb);
        ASSERT_FALSE(m_display.empty()) << "Xvfb did not start";
    }

    // Xvfb on a free display, whose number it writes to fd 3 once it is
    // ready. The display's name, or empty when the server did not come up.
    std::string StartServer(const std::string& xvfb) {
        int ready[2];
        if (::pipe2(ready, O_CLOEXEC) != 0) {
            return {};
        }
        auto server = std::make_unique<ChildProcess>(
            xvfb,
            std::vector<std::string>{"-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten",
                                     "tcp"},
            ChildProcess::Environment{}, ready[1], (home.Path() / "xvfb-errors.txt").string());
        ::close(ready[1]);
        // The number and its newline come in two writes; the pipe stays open
        // until both are in, or the server would take the closed pipe for a
        // fatal error.
        std::string text;
        for (char c = 0; text.size() < 16 && c != '\n';) {
            pollfd written{ready[0], POLLIN, 0};
            if (::poll(&written, 1, kWaitMs) <= 0 || ::read(ready[0], &c, 1) != 1) {
                break;
            }
            text += c;
        }
        ::close(ready[0]);
        if (text.size() < 2 || text.back() != '\n') {
            return {};
        }
        m_server = std::move(server);
        return ":" + text.substr(0, text.size() - 1);
    }

    void TearDown() override {
        // The server removes its lock and socket as it ends.
        if (m_server) {
            m_server->Terminate();
            m_server->Finish(kWaitMs);
        }
    }

    // xdotool on the virtual display; its output.
    std::string Xdotool(const std::vector<std::string>& args) {
        const auto [code, out] =
            ChildProcess::Run(m_xdotool, args, {{"DISPLAY", m_display}}, kWaitMs);
        EXPECT_EQ(code, 0) << "xdotool " << args.front();
        return out;
    }

    // The id of the program's main window once it shows (the group leader
    // of the same name is never mapped). A search can fail while windows
    // come and go: it is asked again.
    std::string MainWindow() {
        for (int round = 0; round < kWaitMs / 50; ++round) {
            const auto [code, out] =
                ChildProcess::Run(m_xdotool, {"search", "--onlyvisible", "--name", "^Deskwand$"},
                                  {{"DISPLAY", m_display}}, kWaitMs);
            std::istringstream found(out);
            std::string window;
            if (code == 0 && found >> window) {
                return window;
            }
            ::poll(nullptr, 0, 50);
        }
        return {};
    }

    std::unique_ptr<ChildProcess> StartProgram() {
        return std::make_unique<ChildProcess>(
            DESKWAND_PROGRAM_PATH, std::vector<std::string>{},
            ChildProcess::Environment{{"DISPLAY", m_display},
                                      {"HOME", home.Path().string()},
                                      {"XDG_CONFIG_HOME", Config().string()},
                                      {"QT_QPA_PLATFORM", "xcb"}},
            -1, ErrorFile().string());
    }
    // What the program wrote to its standard error.
    fs::path ErrorFile() const { return home.Path() / "deskwand-errors.txt"; }

    fs::path Config() const { return home.Path() / ".config"; }

    fixtures::TempFolder home;

private:
    std::string m_xdotool;
    std::string m_display;
    std::unique_ptr<ChildProcess> m_server;
};

TEST_P(ProgramEndToEndTest, TheShownPagesFullStateReachesTheHandheld) {
    const bool serial = GetParam().serial;
    HotSyncFolder hotSync;
    WriteFile(
        Config() / "U.S. Robotics" / "Pilot Desktop.conf",
        "[Software%5CU.S.%20Robotics%5CPilot%20Desktop%5CCore]\nPath=" + hotSync.Path() + "\n");
    const std::uint16_t port = fixtures::FreePort();
    std::unique_ptr<ChildProcess> handheld;
    std::string device;
    if (serial) {
        // The full state comes at Connect, the page being shown, and again
        // when the handheld asks.
        handheld = std::make_unique<ChildProcess>(
            DESKWAND_HANDHELD_PATH,
            std::vector<std::string>{"--pty", "--open-wait-ms", "20000", "--then-wait-ms", "300",
                                     "--script", "\\x00", "--wait-ms", "20000"});
        const std::string first = handheld->ReadLine(kWaitMs);
        const std::string::size_type at = first.find("/dev/");
        ASSERT_NE(at, std::string::npos) << first;
        device = first.substr(at, first.find('"', at) - at);
    }
    WriteFile(Config() / "Deskwand" / "Deskwand.conf",
              "[Options]\nIPSerial=" + std::string(serial ? "0" : "1") +
                  "\nComPort=" + (serial ? device : "COM5") + "\nIPPort=" + std::to_string(port) +
                  "\nActiveApp2=1\n");

    auto program = StartProgram();
    ASSERT_TRUE(program->Started());
    const std::string window = MainWindow();
    ASSERT_FALSE(window.empty()) << "the main window did not appear: " << ReadFile(ErrorFile())
                                 << ReadFile(home.Path() / "xvfb-errors.txt");
    int width = 0;
    int height = 0;
    std::istringstream geometry(Xdotool({"getwindowgeometry", "--shell", window}));
    for (std::string line; std::getline(geometry, line);) {
        std::sscanf(line.c_str(), "WIDTH=%d", &width);
        std::sscanf(line.c_str(), "HEIGHT=%d", &height);
    }
    ASSERT_GT(width, 0);

    // Ctrl+Tab to the iTunes tab, then a click in the middle of Connect
    // (95, 7, 50 x 14 of the 236 x 140 dialog units).
    Xdotool({"windowfocus", "--sync", window, "key", "--clearmodifiers", "ctrl+Tab"});
    Xdotool({"mousemove", "--window", window, std::to_string(120 * width / 236),
             std::to_string(14 * height / 140), "click", "1"});
    if (!serial) {
        ASSERT_TRUE(Listening(port));
        handheld = std::make_unique<ChildProcess>(
            DESKWAND_HANDHELD_PATH,
            std::vector<std::string>{"--connect", "127.0.0.1:" + std::to_string(port), "--script",
                                     "\\x00", "--wait-ms", "20000"});
    }

    std::vector<std::string> expected = kITunesFullState;
    if (serial) {
        expected.insert(expected.end(), kITunesFullState.begin(), kITunesFullState.end());
    }
    std::vector<std::string> lines;
    while (lines.size() < expected.size()) {
        std::string line = handheld->ReadLine(kWaitMs);
        if (line.empty()) {
            break;
        }
        lines.push_back(line);
    }
    const std::string commWhileConnected = hotSync.CommStatus();

    // Escape closes the program through the close sequence.
    Xdotool({"key", "--clearmodifiers", "Escape"});
    EXPECT_EQ(program->Finish(kWaitMs), 0);
    for (std::string line; lines.size() < expected.size() + kClosing.size() &&
                           !(line = handheld->ReadLine(kWaitMs)).empty();) {
        lines.push_back(line);
    }
    EXPECT_EQ(handheld->Finish(kWaitMs), 0) << "the PC closed the link";

    expected.insert(expected.end(), kClosing.begin(), kClosing.end());
    EXPECT_EQ(lines, expected);
    EXPECT_EQ(commWhileConnected, serial ? "0" : "1");
    EXPECT_EQ(hotSync.CommStatus(), "1");
    const std::string saved = ReadFile(Config() / "Deskwand" / "Deskwand.conf");
    EXPECT_NE(saved.find(std::string("IPSerial=") + (serial ? "0" : "1")), std::string::npos)
        << saved;
    EXPECT_NE(saved.find("iTunes=@ByteArray("), std::string::npos) << saved;
}

INSTANTIATE_TEST_SUITE_P(Links, ProgramEndToEndTest,
                         testing::Values(LinkCase{"Tcp", false}, LinkCase{"PseudoTerminal", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
