// The program's iTunes page end to end on the offscreen platform, with the
// jukebox over a music folder in a home of its own and the silent output: a
// playlist chosen on the page, then deskwand-handheld over TCP plays,
// skips, scans and back, louder, pauses and stops. Every status text the
// handheld is sent is one the page's status line showed, and both end the
// same.
#include <gtest/gtest.h>

#include <QTimer>
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "app/CRemoteDlg.h"
#include "automation/HandheldText.h"
#include "e2e/InProcessProgram.h"
#include "handheld/ToolProcess.h"
#include "pages/CControlPage.h"
#include "resources/ResourceIds.h"
#include "support/LoopbackPort.h"
#include "support/MusicFolder.h"
#include "ui/ComboBox.h"
#include "ui/TabControl.h"

namespace {

using namespace resources;

constexpr int kITunes = 2;
constexpr int kWaitMs = 30000;

// Status texts out of deskwand-handheld's JSON lines, in order.
std::vector<std::string> StatusTexts(const std::vector<std::string>& lines) {
    std::vector<std::string> texts;
    for (const std::string& line : lines) {
        if (line.find(R"("type":1,)") == std::string::npos) {
            continue;
        }
        const std::size_t at = line.find(R"("text":")");
        if (at != std::string::npos) {
            texts.push_back(line.substr(at + 8, line.rfind('"') - at - 8));
        }
    }
    return texts;
}

class ITunesEndToEndTest : public InProcessProgram {
protected:
    ITunesEndToEndTest() {
        // Songs long enough to be playing still when the handheld acts.
        music.AddSong({"first.wav", "First Song", "Artist A", 30000});
        music.AddSong({"second.wav", "Second Song", "Artist B", 30000});
        music.AddM3u("Evening.m3u", {"first.wav", "second.wav"});
        const std::filesystem::path config = folder.File("config");
        std::filesystem::create_directories(config);
        std::ofstream(config / "user-dirs.dirs")
            << "XDG_MUSIC_DIR=\"" << music.Path().string() << "\"\n";
        // Read when the program starts the jukebox, in this test's process.
        ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
        ::setenv("DESKWAND_SILENT_AUDIO", "1", 1);
        port = fixtures::FreePort();
        settings.WriteProfileInt("Options", "IPSerial", 1);
        settings.WriteProfileString("Options", "IPPort", std::to_string(port));
        settings.WriteProfileInt("Options", "ActiveApp2", 1);
    }

    // The handheld's run on a thread of its own: the codes, each followed by
    // a wait until the handheld shows the status text given with it, then
    // the leave; everything it printed, and its exit code.
    void StartHandheld(const std::vector<std::pair<std::string, std::string>>& steps) {
        std::vector<std::string> args = {"--connect", "127.0.0.1:" + std::to_string(port),
                                         "--wait-for-ms", std::to_string(kWaitMs)};
        for (const auto& [code, shows] : steps) {
            args.insert(args.end(), {"--script", code});
            if (!shows.empty()) {
                args.insert(args.end(), {"--then-wait-for", shows});
            }
        }
        // The program ends the link after the leave.
        args.insert(args.end(), {"--script", "X", "--wait-ms", std::to_string(kWaitMs)});
        m_thread = std::thread([this, args] {
            handheld_test::ToolProcess handheld(args);
            const int code = handheld.Finish(kWatchdogMs);
            const std::lock_guard<std::mutex> lock(m_mutex);
            m_lines = handheld.Lines();
            m_errors = handheld.Errors();
            m_code = code;
            m_done = true;
        });
    }
    ~ITunesEndToEndTest() override {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }

    fixtures::MusicFolder music;
    std::uint16_t port = 0;
    std::thread m_thread;
    std::mutex m_mutex;
    std::vector<std::string> m_lines;
    std::string m_errors;
    int m_code = -1;
    std::atomic<bool> m_done{false};
};

TEST_F(ITunesEndToEndTest, PlayedFromTheHandheldAsThePageShowsIt) {
    // Each text the page's status line shows, as it is set, and at each step.
    std::set<std::string> shown;
    std::string lastShown;
    watched.onChange = [&](ui::Window& window, ui::Change change) {
        CRemoteDlg* main = MainWindow();
        if (change == ui::Change::Text && window.GetDlgCtrlID() == IDC_STATUS && main != nullptr &&
            window.GetParent() == &main->Page(kITunes)) {
            shown.insert(window.GetWindowText());
        }
    };
    int state = 0;
    RunProgram([&](CRemoteDlg& main) {
        CControlPage& page = main.Page(kITunes);
        if (page.Exists()) {
            lastShown = page.GetDlgItemText(IDC_STATUS);
            shown.insert(lastShown);
        }
        auto* list = page.Exists() ? page.Item<ui::ComboBox>(IDC_PLAYLIST) : nullptr;
        // The page lists the jukebox's playlists once it has started it (its
        // wait popup lets this step run meanwhile).
        if (state == 0 && list != nullptr && list->FindStringExact("Evening") >= 0) {
            ClickTab(main, kITunes);
            Click(main.GetDlgItem(IDC_CONNECT));
            state = 1;
        } else if (state == 1 && page.GetStatusText() == "No playlist selected") {
            list->SelectFromUser(list->FindStringExact("Evening"));
            state = 2;
        } else if (state == 2 && page.GetStatusText() == "Ready") {
            StartHandheld({{"\\x00", "Ready"},
                           {"S", "First Song - Artist A"},
                           {"L", "Second Song - Artist B"},
                           {"N", ""},
                           {"N", ""},
                           {"+", ""},
                           {"W", ""},
                           {"E", "Ready"}});
            state = 3;
        } else if (state == 3 && m_done) {
            QTimer::singleShot(0, &app, [this, &main] { Click(main.GetDlgItem(IDOK)); });
            return true;
        }
        return false;
    });
    if (m_thread.joinable()) {
        m_thread.join();
    }

    EXPECT_FALSE(watchdogFired);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    EXPECT_EQ(m_code, 0) << m_errors << testing::PrintToString(m_lines);
    const std::vector<std::string> texts = StatusTexts(m_lines);
    ASSERT_FALSE(texts.empty()) << testing::PrintToString(m_lines);
    const auto sent = [&](const std::string& text) {
        return std::find(texts.begin(), texts.end(), text) != texts.end();
    };
    EXPECT_TRUE(sent("First Song - Artist A")) << testing::PrintToString(m_lines);
    EXPECT_TRUE(sent("Second Song - Artist B")) << "L skips: " << testing::PrintToString(m_lines);
    EXPECT_EQ(texts.back(), "Ready") << "stopped at the end";
    for (const std::string& text : texts) {
        EXPECT_TRUE(shown.count(automation::FromHandheldText(text)) == 1)
            << "the page's status line never showed \"" << text << "\"";
    }
    EXPECT_EQ(lastShown, texts.back());
}

}  // namespace
