// The built program's media player page end to end, under a virtual X
// display: a music folder in a fresh home, a playlist chosen on the page
// with the mouse and keyboard, and deskwand-handheld over TCP playing,
// skipping, scanning, louder, pausing and stopping; a playlist file added
// while the program runs shows in the list. Silent audio; skipped where
// there is no Xvfb or xdotool. The program's player is published on a bus
// of the test's own, where playerctl reads what "+" did to the volume.
#include <gtest/gtest.h>
#include <poll.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/ChildProcess.h"
#include "e2e/Listening.h"
#include "e2e/VirtualDisplay.h"
#include "mpris/PrivateBus.h"
#include "support/LoopbackPort.h"
#include "support/MusicFolder.h"
#include "support/TempFolder.h"
#include "support/TextFile.h"
#include "support/WaitUntil.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 30000;
// How long a click on the list may take to open it before it counts as a
// click on a disabled list.
constexpr int kPopupMs = 5000;
// The main window's dialog units, and where on it the player page's
// playlist list and Connect are: the page sits in the tab control at 8,37.
constexpr int kDialogWidth = 236;
constexpr int kDialogHeight = 140;

// What deskwand-handheld printed: the status texts and words in order.
struct Received {
    std::vector<std::string> texts;
    std::vector<std::uint32_t> words;
    std::vector<std::string> lines;
};

Received Parse(const std::vector<std::string>& lines) {
    Received received;
    received.lines = lines;
    for (const std::string& line : lines) {
        const std::string textKey = R"("type":1,)";
        const std::string wordKey = R"("type":0,"length":4,"hex":")";
        if (line.find(textKey) != std::string::npos) {
            const std::size_t at = line.find(R"("text":")");
            if (at != std::string::npos) {
                const std::size_t begin = at + 8;
                received.texts.push_back(line.substr(begin, line.rfind('"') - begin));
            }
        } else if (const std::size_t at = line.find(wordKey); at != std::string::npos) {
            received.words.push_back(static_cast<std::uint32_t>(
                std::stoul(line.substr(at + wordKey.size(), 8), nullptr, 16)));
        }
    }
    return received;
}

using fixtures::ReadFile;
using fixtures::WriteFile;

// Each look runs xdotool: not too often.
bool WaitUntil(const std::function<bool()>& condition, int timeoutMs) {
    return fixtures::WaitUntil(condition, timeoutMs, 50);
}

// A script step: the key's code, then a wait until the handheld shows the
// status text, or the status word's bits (HEX/MASK) when it starts with '#'.
std::vector<std::string> Step(const std::string& code, const std::string& shows = {}) {
    std::vector<std::string> step = {"--script", code};
    if (shows.starts_with('#')) {
        step.insert(step.end(), {"--then-wait-for-word", shows.substr(1)});
    } else if (!shows.empty()) {
        step.insert(step.end(), {"--then-wait-for", shows});
    }
    return step;
}

std::vector<std::string> Script(const std::vector<std::vector<std::string>>& steps) {
    std::vector<std::string> args;
    for (const auto& step : steps) {
        args.insert(args.end(), step.begin(), step.end());
    }
    return args;
}

class MediaPlayerEndToEndTest : public testing::Test {
protected:
    void SetUp() override {
        if (!VirtualDisplay::Available()) {
            GTEST_SKIP() << "needs Xvfb and xdotool";
        }
        ASSERT_TRUE(bus.Started()) << "dbus-daemon did not start";
        m_x = std::make_unique<VirtualDisplay>((home.Path() / "xvfb-errors.txt").string());
        ASSERT_FALSE(m_x->Name().empty()) << "Xvfb did not start";
        // Songs long enough to be playing still when the handheld acts.
        music.AddSong({"first.wav", "First Song", "Artist A", 30000});
        music.AddSong({"second.wav", "Second Song", "Artist B", 30000});
        music.AddSong({"fourth.wav", "Fourth Song", "Artist D", 30000});
        music.AddM3u("Evening.m3u", {"first.wav", "second.wav"});
        music.AddM3u("Morning.m3u", {"second.wav"});
        WriteFile(Config() / "user-dirs.dirs", "XDG_MUSIC_DIR=\"" + music.Path().string() + "\"\n");
        port = fixtures::FreePort();
        WriteFile(Config() / "Deskwand" / "Deskwand.conf",
                  "[Options]\nIPSerial=1\nIPPort=" + std::to_string(port) +
                      "\nActiveApp1=1\nWMPView=1\n");
    }

    std::unique_ptr<ChildProcess> StartProgram() {
        ChildProcess::Environment environment{{"DISPLAY", m_x->Name()},
                                              {"HOME", home.Path().string()},
                                              {"XDG_CONFIG_HOME", Config().string()},
                                              {"DESKWAND_SILENT_AUDIO", "1"},
                                              {"QT_QPA_PLATFORM", "xcb"}};
        const ChildProcess::Environment busEnvironment = bus.Environment();
        environment.insert(environment.end(), busEnvironment.begin(), busEnvironment.end());
        return std::make_unique<ChildProcess>(DESKWAND_PROGRAM_PATH, std::vector<std::string>{},
                                              environment, -1, ErrorFile().string());
    }

    // The published player's volume as playerctl reads it (0.0 to 1.0), or
    // a negative value when it cannot be read.
    double PlayerVolume() const {
        const std::string playerctl = PrivateBus::FindProgram("playerctl");
        if (playerctl.empty()) {
            return -1;
        }
        const auto [code, out] = ChildProcess::Run(
            playerctl, {"--player=deskwand_player", "volume"}, bus.Environment(), kWaitMs);
        return code == 0 && !out.empty() ? std::stod(out) : -1;
    }

    // xdotool on the display, as a step that has to work.
    void Xdotool(const std::vector<std::string>& args) {
        const auto [code, out] = m_x->Xdotool(args);
        EXPECT_EQ(code, 0) << "xdotool " << testing::PrintToString(args) << ": " << out;
    }
    std::string Window(const std::string& title) {
        return m_x->VisibleWindow("^" + title + "$", kWaitMs);
    }
    bool Shown(const std::string& title) {
        return !m_x->VisibleWindow("^" + title + "$", 0).empty();
    }

    // A click at a point of the main window given in its dialog units.
    void ClickAt(int x, int y) {
        int width = 0;
        int height = 0;
        std::istringstream geometry(m_x->Xdotool({"getwindowgeometry", "--shell", window}).second);
        for (std::string line; std::getline(geometry, line);) {
            std::sscanf(line.c_str(), "WIDTH=%d", &width);
            std::sscanf(line.c_str(), "HEIGHT=%d", &height);
        }
        Xdotool({"mousemove", "--window", window, std::to_string(x * width / kDialogWidth),
                 std::to_string(y * height / kDialogHeight), "click", "1"});
    }

    // The program's visible windows: the main window, and the list's popup
    // while it is open.
    std::size_t ProgramWindows() const {
        std::istringstream found(
            m_x->Xdotool({"search", "--onlyvisible", "--class", "deskwand"}).second);
        std::size_t count = 0;
        for (std::string id; found >> id;) {
            ++count;
        }
        return count;
    }

    // Opens the playlist list with a click and picks an entry with keys.
    // Until the page's first poll the list is disabled and a click opens
    // nothing: then it is clicked again.
    void PickPlaylist(const std::string& keys) {
        const std::size_t closed = ProgramWindows();
        const bool opened = WaitUntil(
            [&] {
                Xdotool({"windowfocus", "--sync", window});
                ClickAt(132, 62);
                return WaitUntil([&] { return ProgramWindows() > closed; }, kPopupMs);
            },
            kWaitMs);
        ASSERT_TRUE(opened) << "the playlist list did not open: " << ReadFile(ErrorFile());
        Xdotool({"key", "--clearmodifiers", keys, "Return"});
        ASSERT_TRUE(WaitUntil([&] { return ProgramWindows() == closed; }, kWaitMs))
            << "the playlist list did not close";
    }

    // A handheld session: the script (its steps and their waits for what the
    // handheld shows), then the leave and the end of the link; meanwhile runs
    // while it goes on. What it printed, and its exit code.
    std::pair<Received, int> Session(std::vector<std::string> script, int waitMs = kWaitMs,
                                     const std::function<void()>& meanwhile = {}) {
        std::vector<std::string> args = {"--connect", "127.0.0.1:" + std::to_string(port),
                                         "--wait-for-ms", std::to_string(waitMs)};
        args.insert(args.end(), script.begin(), script.end());
        // The program ends the link after the leave.
        args.insert(args.end(), {"--script", "X", "--wait-ms", std::to_string(kWaitMs)});
        const fs::path errors = home.Path() / "handheld-errors.txt";
        ChildProcess handheld(DESKWAND_HANDHELD_PATH, args, {}, -1, errors.string());
        if (meanwhile) {
            meanwhile();
        }
        std::vector<std::string> lines;
        for (std::string line; !(line = handheld.ReadLine(kWaitMs)).empty();) {
            lines.push_back(line);
        }
        const int code = handheld.Finish(kWaitMs);
        Received received = Parse(lines);
        received.lines.push_back(ReadFile(errors));
        return {received, code};
    }

    fs::path Config() const { return home.Path() / ".config"; }
    fs::path ErrorFile() const { return home.Path() / "deskwand-errors.txt"; }

    fixtures::TempFolder home;
    PrivateBus bus;
    fixtures::MusicFolder music;
    std::uint16_t port = 0;
    std::string window;
    std::unique_ptr<VirtualDisplay> m_x;
};

constexpr std::uint32_t kPauseBit = 0x008;
constexpr std::uint32_t kPlayBit = 0x002;
constexpr std::uint32_t kStopBit = 0x004;

TEST_F(MediaPlayerEndToEndTest, PlayedFromThePageAndTheHandheld) {
    auto program = StartProgram();
    ASSERT_TRUE(program->Started());
    window = Window("Deskwand");
    ASSERT_FALSE(window.empty()) << "the main window did not appear: " << ReadFile(ErrorFile());

    // Ctrl+Tab to the WMP tab and Connect; once polled, the list can be
    // used and the first playlist is chosen.
    Xdotool({"windowfocus", "--sync", window, "key", "--clearmodifiers", "ctrl+Tab"});
    ClickAt(148, 14);
    ASSERT_TRUE(Listening(port, kWaitMs)) << ReadFile(ErrorFile());
    PickPlaylist("Home");

    // "Show Player" is stored checked: the handheld's arrival shows the player
    // window, and its leave hides it again. Each key waits for what it does
    // to show: the chosen playlist's first item; playing offers Pause; L
    // plays the next item; scanning offers Start (back to normal) beside
    // Pause, and the second "N" leaves only Pause again; paused, Start again
    // with Stop; stopped, no Stop.
    std::string playerWindow;
    const auto [played, code] =
        Session(Script({Step("\\x00", "First Song - Artist A"), Step("S", "#8/8"),
                        Step("L", "Second Song - Artist B"), Step("N", "#A/A"), Step("N", "#8/A"),
                        Step("+"), Step("W", "#6/E"), Step("E", "#2/E")}),
                kWaitMs, [&] { playerWindow = Window("Deskwand - WMP"); });
    EXPECT_EQ(code, 0) << testing::PrintToString(played.lines);
    EXPECT_FALSE(playerWindow.empty()) << "the player window did not show";
    EXPECT_TRUE(WaitUntil([&] { return !Shown("Deskwand - WMP"); }, kWaitMs))
        << "hidden after the leave";
    ASSERT_GE(played.words.size(), 3u) << testing::PrintToString(played.lines);
    const auto has = [](std::uint32_t bits) {
        return [bits](std::uint32_t w) { return (w & bits) == bits; };
    };
    const auto playing = std::find_if(played.words.begin(), played.words.end(), has(kPauseBit));
    const auto scanning = std::find_if(playing, played.words.end(), has(kPauseBit | kPlayBit));
    const auto normal = std::find_if(scanning, played.words.end(), [](std::uint32_t w) {
        return (w & kPauseBit) != 0 && (w & kPlayBit) == 0;
    });
    EXPECT_NE(playing, played.words.end()) << "S plays";
    EXPECT_NE(scanning, played.words.end()) << "N scans";
    EXPECT_NE(normal, played.words.end()) << "N again plays at normal speed";
    const auto paused = std::find_if(normal, played.words.end(), [](std::uint32_t w) {
        return (w & (kPlayBit | kStopBit)) == (kPlayBit | kStopBit) && (w & kPauseBit) == 0;
    });
    EXPECT_NE(paused, played.words.end()) << "W pauses";
    const std::uint32_t last = played.words.back();
    EXPECT_EQ(last & kPauseBit, 0u);
    EXPECT_NE(last & kPlayBit, 0u);
    EXPECT_EQ(last & kStopBit, 0u) << "stopped at the end";
    EXPECT_NEAR(PlayerVolume(), 0.55, 0.001) << "+ raised the volume from 50 by 5";

    // A playlist file added while the program runs is listed, last by name.
    // Until the program has noticed it, the last entry is another: then
    // the handheld shows that one's first item, and it is picked again.
    music.AddM3u("Zulu.m3u", {"fourth.wav"});
    Received added;
    EXPECT_TRUE(WaitUntil(
        [&] {
            EXPECT_TRUE(WaitUntil([&] { return !Shown("Deskwand - WMP"); }, kWaitMs))
                << "hidden after the leave";
            PickPlaylist("End");
            const auto [received, code] = Session(
                Script({Step("\\x00", "Fourth Song - Artist D"), Step("S", "#8/8")}), kPopupMs);
            added = received;
            return code == 0;
        },
        kWaitMs))
        << testing::PrintToString(added.lines);

    // Exit (179, 7, 50 x 14): with the link open, Escape on the page does
    // not end the program.
    ClickAt(204, 14);
    EXPECT_EQ(program->Finish(kWaitMs), 0) << ReadFile(ErrorFile());
}

}  // namespace

namespace {

// A file named .ogg that starts as one and is a 2 GiB hole after that, in
// the music folder the program reads at start: the window shows and the
// port listens as they do without it.
TEST_F(MediaPlayerEndToEndTest, AHollowOggHoldsUpNeitherTheWindowNorThePort) {
    const fs::path hollow = music.AddFile("hollow.ogg", std::string("OggS\0\x02", 6));
    fs::resize_file(hollow, std::uintmax_t{2} << 30);
    music.AddM3u("Hollow.m3u", {"hollow.ogg", "first.wav"});
    auto program = StartProgram();
    ASSERT_TRUE(program->Started());
    window = Window("Deskwand");
    ASSERT_FALSE(window.empty()) << "the main window did not appear: " << ReadFile(ErrorFile());
    Xdotool({"windowfocus", "--sync", window, "key", "--clearmodifiers", "ctrl+Tab"});
    ClickAt(148, 14);
    ASSERT_TRUE(Listening(port, kWaitMs)) << ReadFile(ErrorFile());
    // The full state comes before the end of the link that follows the leave.
    const auto [full, code] = Session(Script({Step("\\x00")}));
    EXPECT_EQ(code, 0) << testing::PrintToString(full.lines);
    EXPECT_FALSE(full.texts.empty()) << "the page answered: " << testing::PrintToString(full.lines);
    ClickAt(204, 14);
    EXPECT_EQ(program->Finish(kWaitMs), 0) << ReadFile(ErrorFile());
}

}  // namespace
