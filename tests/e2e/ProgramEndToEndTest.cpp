// The built program itself, under a virtual X display: its settings files in
// a fresh home folder, the iTunes tab and Connect chosen with the keyboard
// and the mouse as a user would, and deskwand-handheld over TCP or a
// pseudo-terminal. Skipped where there is no Xvfb or xdotool.
#include <gtest/gtest.h>

#include <cstdio>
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
#include "e2e/Listening.h"
#include "e2e/VirtualDisplay.h"
#include "support/LoopbackPort.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"

#include <netinet/in.h>
#include <sys/socket.h>

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 30000;

using fixtures::ReadFile;
using fixtures::WriteFile;

struct LinkCase {
    const char* name;
    bool serial;
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

class ProgramEndToEndTest : public testing::TestWithParam<LinkCase> {
protected:
    void SetUp() override {
        if (!VirtualDisplay::Available()) {
            GTEST_SKIP() << "needs Xvfb and xdotool";
        }
        m_display = std::make_unique<VirtualDisplay>((home.Path() / "xvfb-errors.txt").string());
        ASSERT_FALSE(m_display->Name().empty()) << "Xvfb did not start";
    }

    // xdotool on the virtual display; its output.
    std::string Xdotool(const std::vector<std::string>& args) {
        const auto [code, out] = m_display->Xdotool(args);
        EXPECT_EQ(code, 0) << "xdotool " << args.front();
        return out;
    }

    // The id of the program's main window once it shows (the group leader
    // of the same name is never mapped).
    std::string MainWindow() { return m_display->VisibleWindow("^Deskwand$", kWaitMs); }

    std::unique_ptr<ChildProcess> StartProgram() {
        return std::make_unique<ChildProcess>(
            DESKWAND_PROGRAM_PATH, std::vector<std::string>{},
            ChildProcess::Environment{{"DISPLAY", m_display->Name()},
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
    std::unique_ptr<VirtualDisplay> m_display;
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
            std::vector<std::string>{"--pty", "--open-wait-ms", "60000", "--then-wait-ms", "300",
                                     "--script", "\\x00", "--wait-ms", "60000"});
        const std::string first = handheld->ReadLine(kWaitMs);
        const std::string::size_type at = first.find("/dev/");
        ASSERT_NE(at, std::string::npos) << first;
        device = first.substr(at, first.find('"', at) - at);
    }
    WriteFile(Config() / "Deskwand" / "Deskwand.conf",
              "[Options]\nIPSerial=" + std::string(serial ? "0" : "1") +
                  "\nComPort=" + (serial ? device : "COM5") + "\nIPPort=" + std::to_string(port) +
                  "\nActiveApp2=1\nJukeboxPlayer=builtin\n");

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
    // (123, 7, 50 x 14 of the 236 x 140 dialog units).
    Xdotool({"windowfocus", "--sync", window, "key", "--clearmodifiers", "ctrl+Tab"});
    Xdotool({"mousemove", "--window", window, std::to_string(148 * width / 236),
             std::to_string(14 * height / 140), "click", "1"});
    if (!serial) {
        ASSERT_TRUE(Listening(port, kWaitMs));
        handheld = std::make_unique<ChildProcess>(
            DESKWAND_HANDHELD_PATH,
            std::vector<std::string>{"--connect", "127.0.0.1:" + std::to_string(port), "--script",
                                     "\\x00", "--wait-ms", "60000"});
    }

    // The page's first poll (within 50 ms of Connect) changes the state; it
    // comes before or after the full state the handheld asks for, as timing
    // has it, and the handheld ends up showing the polled state. Over the
    // pseudo-terminal the full state also comes at Connect.
    const std::size_t fullStates = serial ? 2 : 1;
    const auto enough = [&](const std::vector<std::string>& lines) {
        return FullStates(lines) >= fullStates && Shown(lines) == Shown(kITunesFullState);
    };
    std::vector<std::string> lines;
    while (!enough(lines)) {
        std::string line = handheld->ReadLine(kWaitMs);
        if (line.empty()) {
            break;
        }
        lines.push_back(line);
    }
    const std::string commWhileConnected = hotSync.CommStatus();

    // Exit (179, 7, 50 x 14) closes the program through the close sequence;
    // with the link open, Escape on the page does not.
    Xdotool({"mousemove", "--window", window, std::to_string(204 * width / 236),
             std::to_string(14 * height / 140), "click", "1"});
    EXPECT_EQ(program->Finish(kWaitMs), 0);
    EXPECT_EQ(handheld->Finish(kWaitMs), 0) << "the PC closed the link";
    EXPECT_TRUE(enough(lines)) << testing::PrintToString(lines);
    // First a whole full state: Connect's, from before the poll, over the
    // pseudo-terminal; the one asked for, from either side of it, over TCP.
    EXPECT_TRUE(StartsWith(lines, kITunesFullStateBeforePoll) ||
                (!serial && StartsWith(lines, kITunesFullState)))
        << testing::PrintToString(lines);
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
