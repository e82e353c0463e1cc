// deskwand-handheld in its interactive mode, at a terminal the test types
// into, against the program's own main window, PowerPoint page and slide
// show, over TCP and over a pseudo-terminal: the Start/Pause key starts,
// pauses and restarts the show as the status word says, the notes key reads
// the notes piece by piece, and the Close button key ends the show.
#include <gtest/gtest.h>

#include <QTimer>
#include <atomic>
#include <memory>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "app/CRemoteDlg.h"
#include "app/HotSyncFolder.h"
#include "e2e/InProcessProgram.h"
#include "handheld/ToolProcess.h"
#include "handheld/ToolTerminal.h"
#include "pages/CControlPage.h"
#include "resources/ResourceIds.h"
#include "support/LoopbackPort.h"
#include "support/PresentationFixture.h"
#include "ui/TabControl.h"

namespace {

using namespace resources;
using handheld_test::ToolProcess;
using handheld_test::ToolTerminal;

constexpr int kStepMs = 10000;
constexpr const char* kHotSyncKey = "Software\\U.S. Robotics\\Pilot Desktop\\Core";
constexpr int kPowerPoint = 0;

// Keys as a terminal sends them; the key map below puts Start/Pause on
// Navigation Press (Enter) and Notes on Application Key 4 (F4).
constexpr const char* kEnter = "\r";
constexpr const char* kF4 = "\x1bOS";

// The notes of the first slide: three pieces of the handheld's 500 bytes.
const std::string kPiece1(500, 'a');
const std::string kPiece2(500, 'b');
const std::string kPiece3 = "the end of the notes";

struct LinkCase {
    const char* name;
    bool serial;
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
};

// What the presenter does at the handheld's terminal, on a thread of its
// own while the program's loop runs on the test's. Each step types its keys
// and waits for the screen to show every text it names.
class Presenter {
public:
    struct Step {
        const char* name;
        std::string keys;
        std::vector<std::string> shown;
    };

    Presenter(ToolTerminal& terminal, std::vector<Step> steps)
        : m_terminal(terminal), m_steps(std::move(steps)) {}
    ~Presenter() { Join(); }

    void Start() {
        m_thread = std::thread([this] {
            for (const Step& step : m_steps) {
                if (!step.keys.empty() && !m_terminal.Type(step.keys)) {
                    Fail(step.name, "the keys could not be typed");
                    break;
                }
                const bool shown = m_terminal.WaitForScreen(
                    [&](const std::string& screen) {
                        for (const std::string& text : step.shown) {
                            if (screen.find(text) == std::string::npos) {
                                return false;
                            }
                        }
                        return true;
                    },
                    kStepMs);
                if (!shown) {
                    Fail(step.name, "the screen shows\n" + m_terminal.Screen());
                    break;
                }
            }
            m_done = true;
            // The close sequence still draws: read on until the tool has gone.
            m_terminal.Drain(kStepMs);
        });
    }
    bool Done() const { return m_done; }
    void Join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
    }
    std::vector<std::string> Failures() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        return m_failures;
    }

private:
    void Fail(const char* step, const std::string& why) {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_failures.push_back(std::string(step) + ": " + why);
    }

    ToolTerminal& m_terminal;
    std::vector<Step> m_steps;
    std::thread m_thread;
    std::atomic<bool> m_done{false};
    std::mutex m_mutex;
    std::vector<std::string> m_failures;
};

class HandheldKeysEndToEndTest : public InProcessProgram,
                                 public testing::WithParamInterface<LinkCase> {};

TEST_P(HandheldKeysEndToEndTest, StartPauseRestartNotesAndCloseFromTheHandheldsKeys) {
    const bool serial = GetParam().serial;
    std::vector<fixtures::SlideSpec> slides = fixtures::NumberedSlides(3);
    slides[0].notes = {kPiece1 + kPiece2 + kPiece3};
    const std::string deck = folder.File("talk.pptx").string();
    fixtures::WritePptx(deck, slides);
    filesToChoose.push_back(deck);

    settings.WriteProfileInt("Options", "ActiveApp0", 1);
    // The PowerPoint page's built-in map with Notes on Application Key 4.
    settings.WriteProfileBinary("Options", "PPT",
                                {0, 0, 'P', 'N', 'S', 'P', 'N', 'S', 'S', 'P', 'N', 'T'});
    ToolTerminal terminal;
    ASSERT_TRUE(terminal.IsOpen());
    std::unique_ptr<ToolProcess> tool;
    HotSyncFolder hotSync;
    const std::uint16_t port = fixtures::FreePort();
    if (serial) {
        // The handheld makes the pair and waits for the program to open it.
        tool = std::make_unique<ToolProcess>(
            std::vector<std::string>{"--pty", "--open-wait-ms", "10000"}, terminal.SlavePath());
        const std::string said = tool->ErrorsOnceTheyHold("/dev/", 5000);
        const std::string::size_type at = said.find("/dev/");
        ASSERT_NE(at, std::string::npos) << said;
        hotSyncKey.WriteProfileString(kHotSyncKey, "Path", hotSync.Path());
        settings.WriteProfileInt("Options", "IPSerial", 0);
        settings.WriteProfileString("Options", "ComPort",
                                    said.substr(at, said.find_first_of(" \n", at) - at));
    } else {
        settings.WriteProfileInt("Options", "IPSerial", 1);
        settings.WriteProfileString("Options", "IPPort", std::to_string(port));
    }

    const std::string notes = "Notes:   ";
    Presenter presenter(
        terminal,
        {
            {"linked", "", {"Status:  Ready", "s:[Start]"}},
            {"Start/Pause starts the show",
             kEnter,
             {"Status:  Slide 1/3 - Slide 1", "s:[Pause]", "Sent:    S (Navigation Press)"}},
            {"Start/Pause pauses it",
             kEnter,
             {"Status:  Slide 1/3 - Pause", "s:[Restart]", "Sent:    W (Navigation Press)"}},
            {"Start/Pause restarts it",
             kEnter,
             {"Status:  Slide 1/3 - Slide 1", "s:[Pause]", "Sent:    R (Navigation Press)"}},
            {"the first notes piece",
             kF4,
             {notes + kPiece1 + "\n", "Sent:    T (Application Key 4)"}},
            {"the second notes piece",
             kF4,
             {notes + kPiece1 + kPiece2 + "\n", "Sent:    U (Application Key 4)"}},
            {"the third notes piece", kF4, {notes + kPiece1 + kPiece2 + kPiece3 + "\n"}},
            {"the Close button ends the show",
             "e",
             {"Status:  Ready", "s:[Start]", "e:(Close)", "Sent:    E (Close button)"}},
        });

    RunProgram([&, state = 0](CRemoteDlg& main) mutable {
        auto* tabs = main.Item<ui::TabControl>(IDC_TAB);
        CControlPage& page = main.Page(kPowerPoint);
        if (state == 0 && tabs->GetItemCount() == 2) {
            ClickTab(main, kPowerPoint);
            Click(main.GetDlgItem(IDC_CONNECT));
            state = 1;
        } else if (state == 1 && page.GetStatusText() == "No presentation") {
            // Open File is usable once the page has polled; the click comes
            // from a call of its own, as the file dialog runs its own loop.
            QTimer::singleShot(0, &app, [this, &page] { Click(page.GetDlgItem(IDC_OPENFILE)); });
            state = 2;
        } else if (state == 2 && page.GetStatusText() == "Ready") {
            if (!serial) {
                tool = std::make_unique<ToolProcess>(
                    std::vector<std::string>{"--connect", "127.0.0.1:" + std::to_string(port)},
                    terminal.SlavePath());
            }
            presenter.Start();
            state = 3;
        } else if (state == 3 && presenter.Done()) {
            QTimer::singleShot(0, &app, [this, &main] { Click(main.GetDlgItem(IDOK)); });
            return true;
        }
        return false;
    });
    presenter.Join();

    EXPECT_FALSE(watchdogFired);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
    for (const std::string& failure : presenter.Failures()) {
        ADD_FAILURE() << failure;
    }
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->Finish(kStepMs), 0) << tool->Errors();
    EXPECT_NE(tool->Errors().find("the PC closed the link"), std::string::npos) << tool->Errors();
}

INSTANTIATE_TEST_SUITE_P(Links, HandheldKeysEndToEndTest,
                         testing::Values(LinkCase{"Tcp", false}, LinkCase{"PseudoTerminal", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
