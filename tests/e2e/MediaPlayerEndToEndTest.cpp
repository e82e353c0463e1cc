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

namespace {

namespace fs = std::filesystem;

constexpr int kWaitMs = 30000;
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

    // Opens the playlist list with a click and picks an entry with keys.
    void PickPlaylist(const std::string& keys) {
        Xdotool({"windowfocus", "--sync", window});
        ClickAt(132, 62);
        ::poll(nullptr, 0, 300);
        Xdotool({"key", "--clearmodifiers", keys, "Return"});
        ::poll(nullptr, 0, 300);
    }

    // A handheld session: the script's steps, each followed by a pause, and
    // everything it printed until it ended; meanwhile runs while it goes on.
    Received Session(const std::vector<std::string>& codes, int pauseMs,
                     const std::function<void()>& meanwhile = {}) {
        std::vector<std::string> args = {"--connect", "127.0.0.1:" + std::to_string(port)};
        for (const std::string& code : codes) {
            args.insert(args.end(), {"--script", code, "--then-wait-ms", std::to_string(pauseMs)});
        }
        args.insert(args.end(), {"--wait-ms", "300"});
        ChildProcess handheld(DESKWAND_HANDHELD_PATH, args);
        if (meanwhile) {
            meanwhile();
        }
        std::vector<std::string> lines;
        for (std::string line; !(line = handheld.ReadLine(kWaitMs)).empty();) {
            lines.push_back(line);
        }
        EXPECT_EQ(handheld.Finish(kWaitMs), 0);
        return Parse(lines);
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
    ::poll(nullptr, 0, 300);
    PickPlaylist("Home");

    // "Show Player" is stored checked: the handheld's arrival shows the player
    // window, and its leave hides it again.
    std::string playerWindow;
    const Received played = Session({"\\x00", "S", "L", "N", "N", "+", "W", "E", "X"}, 1200,
                                    [&] { playerWindow = Window("Deskwand - WMP"); });
    EXPECT_FALSE(playerWindow.empty()) << "the player window did not show";
    EXPECT_FALSE(Shown("Deskwand - WMP")) << "hidden after the leave";
    ASSERT_FALSE(played.texts.empty()) << testing::PrintToString(played.lines);
    EXPECT_EQ(played.texts.front(), "First Song - Artist A")
        << "the chosen playlist's first item: " << testing::PrintToString(played.lines);
    EXPECT_NE(std::find(played.texts.begin(), played.texts.end(), "Second Song - Artist B"),
              played.texts.end())
        << "L plays the next item: " << testing::PrintToString(played.lines);
    // Playing offers Pause; scanning offers Start (back to normal) beside
    // Pause, and the second "N" leaves only Pause again; paused, Start
    // again with Stop; stopped, no Stop.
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
    music.AddM3u("Zulu.m3u", {"fourth.wav"});
    ::poll(nullptr, 0, 1500);
    PickPlaylist("End");
    const Received added = Session({"\\x00", "S", "X"}, 1500);
    EXPECT_NE(std::find(added.texts.begin(), added.texts.end(), "Fourth Song - Artist D"),
              added.texts.end())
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
    const Received full = Session({"\\x00"}, 300);
    EXPECT_FALSE(full.texts.empty()) << "the page answered: " << testing::PrintToString(full.lines);
    ClickAt(204, 14);
    EXPECT_EQ(program->Finish(kWaitMs), 0) << ReadFile(ErrorFile());
}

}  // namespace
