/*
 * Runs CRemoteApp from start to exit on a hand-driven loop, a recording host and settings kept in
 * memory, with FakePlatform deciding whether the services start. InitInstance holds the main
 * window's modal loop and returns once that has ended, so a test queues an action beforehand. The
 * action runs inside the loop, looks at the open window, copies what it finds into the test's
 * locals and clicks IDOK to end it. The tests with options pass parsed arguments to an application
 * of their own, and the last test uses the real SystemPlatform.
 */
#include <gtest/gtest.h>
#include <signal.h>

#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "app/AppPlatform.h"
#include "app/CRemoteApp.h"
#include "app/StartupOptions.h"
#include "app/SystemPlatform.h"
#include "link/LoopbackClient.h"
#include "pages/CSetupPage.h"
#include "powerpoint/CPowerPointPage.h"
#include "resources/ResourceIds.h"
#include "support/LoopbackPort.h"
#include "support/PresentationFixture.h"
#include "support/TempFolder.h"
#include "ui/Button.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"
#include "ui/ManualEventLoop.h"
#include "ui/MemorySettingsStore.h"
#include "ui/RecordingHost.h"
#include "ui/TabControl.h"

namespace {

// Platform services that fail on demand and tell what was started.
class FakePlatform : public AppPlatform {
public:
    bool InitAutomation() override {
        // The call is noted before the outcome is given, so a service that fails still stands in
        // the list.
        calls.push_back("automation");
        return automationWorks;
    }
    bool InitSockets() override {
        calls.push_back("sockets");
        return socketsWork;
    }

    bool automationWorks = true;
    bool socketsWork = true;
    std::vector<std::string> calls;
};

class RemoteAppTest : public ::testing::Test {
protected:
    // Members are built from top to bottom and destroyed in reverse: app is built from the
    // desktop, the stores and the platform, so it stands last.
    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop{loop, host};
    MemorySettingsStore store;
    MemorySettingsStore hotSyncStore;
    FakePlatform platform;
    CRemoteApp app{desktop, store, hotSyncStore, platform};
};

struct FailureCase {
    const char* name;
    bool automationWorks;
    bool socketsWork;
    std::string message;
    // The services asked for up to the failure, in order: with automation failing, sockets must
    // not appear.
    std::vector<std::string> calls;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class StartFailureTest : public RemoteAppTest, public ::testing::WithParamInterface<FailureCase> {};

// The fake's flags are set after app was built but before InitInstance, which is when the services
// are asked for. The zero counts show that a failed start neither makes a window nor opens the
// settings.
TEST_P(StartFailureTest, ShowsItsMessageAndStopsBeforeAnyWindow) {
    const FailureCase& c = GetParam();
    platform.automationWorks = c.automationWorks;
    platform.socketsWork = c.socketsWork;

    EXPECT_FALSE(app.InitInstance());
    EXPECT_NE(app.ExitInstance(), 0) << "the process's exit status";
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{c.message});
    EXPECT_EQ(platform.calls, c.calls);
    EXPECT_EQ(host.created, 0);
    EXPECT_EQ(loop.NestedLoopCount(), 0);
    EXPECT_EQ(store.OpenCount(), 0);
    EXPECT_EQ(store.ReadCount(), 0);
    EXPECT_EQ(store.WriteCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    Services, StartFailureTest,
    ::testing::Values(
        FailureCase{"Automation", false, true, "Initialization error (OLE)", {"automation"}},
        FailureCase{
            "Sockets", true, false, "Initialization error (sockets)", {"automation", "sockets"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RemoteAppTest, RunsTheMainWindowModallyAndEndsWithIt) {
    int shownTemplate = 0;
    bool filterSet = false;
    // Must be queued before InitInstance, which does not come back while the window is open. The
    // click on IDOK is what lets it return.
    loop.QueueNestedAction([&] {
        // The main window opens with the focus on Connect.
        auto* main = dynamic_cast<ui::Dialog*>(desktop.GetFocus()->GetParent());
        ASSERT_NE(main, nullptr);
        shownTemplate = main->TemplateId();
        EXPECT_TRUE(main->IsModal());
        const automation::MessageFilter& filter = app.MessageFilterSettings();
        filterSet =
            filter.pendingDelayMs == 120000 && !filter.busyDialog && !filter.notRespondingDialog;
        main->Item<ui::Button>(resources::IDOK)->Click();
    });

    // False here as in the failure cases, because the window has already come and gone; the exit
    // status, 0 against nonzero, tells a normal end from a failed start.
    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(app.ExitInstance(), 0);
    EXPECT_EQ(shownTemplate, resources::IDD_REMOTE);
    EXPECT_TRUE(filterSet);
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"automation", "sockets"}));
    EXPECT_TRUE(host.messageBoxes.empty());
    EXPECT_EQ(store.OpenCount(), 1);
    EXPECT_EQ(hotSyncStore.OpenCount(), 0);
    // Every window made went with the main window.
    EXPECT_GT(host.created, 0);
    EXPECT_EQ(host.destroyed, host.created);
}

// A start with command-line options: the main window, once its posted
// messages are delivered, is looked at from inside its modal loop.
class StartWithOptionsTest : public RemoteAppTest {
protected:
    // Runs the program with the options; look runs in the modal loop once
    // what the window's start posted has been delivered, then Exit.
    void Run(const std::vector<std::string>& args, const std::function<void(ui::Dialog&)>& look) {
        // An application of its own, since the options go in at construction; the fixture's app
        // was built without any and is not started here.
        CRemoteApp started(desktop, store, hotSyncStore, platform, StartupOptions::Parse(args));
        loop.QueueNestedAction([&] {
            auto* main = dynamic_cast<ui::Dialog*>(desktop.GetFocus()->GetParent());
            ASSERT_NE(main, nullptr);
            loop.DeliverPosted();
            look(*main);
            main->Item<ui::Button>(resources::IDOK)->Click();
        });
        started.InitInstance();
    }

    static bool PanelLocked(ui::Dialog& main) {
        return !main.GetDlgItem(resources::IDC_CONNECT)->IsWindowEnabled();
    }
    // The pages are children of the tab control, so the page is found by its type. Null when no
    // child is a PowerPoint page, which a caller must expect before activation.
    static CPowerPointPage* PowerPointPage(ui::Dialog& main) {
        for (ui::Window* window : main.Item<ui::TabControl>(resources::IDC_TAB)->Children()) {
            if (auto* page = dynamic_cast<CPowerPointPage*>(window)) {
                return page;
            }
        }
        return nullptr;
    }
    static int CurrentTab(ui::Dialog& main) {
        return main.Item<ui::TabControl>(resources::IDC_TAB)->GetCurSel();
    }

    fixtures::TempFolder folder;
};

TEST_F(StartWithOptionsTest, NetPortListensAtOnceAndIsKeptAsThePanelsChoice) {
    const std::uint16_t port = fixtures::FreePort();
    // Serial is stored first, so the 1 read back at the end can come only from the option.
    store.WriteProfileInt("Options", "IPSerial", 0);
    bool locked = false;
    bool polling = false;
    bool reached = false;
    std::string shownPort;
    Run({"--net-port", std::to_string(port)}, [&](ui::Dialog& main) {
        locked = PanelLocked(main);
        polling = loop.IsTimerSet(main, 1);
        shownPort = main.GetDlgItemText(resources::IDC_IPPORT);
        // Tried while the main window is still open, since the link belongs to its run.
        reached = LoopbackClient(port).Connected();
    });
    EXPECT_TRUE(locked) << "Connect was pressed";
    EXPECT_TRUE(polling);
    EXPECT_TRUE(reached) << "nothing listened on " << port;
    EXPECT_EQ(shownPort, std::to_string(port));
    EXPECT_TRUE(host.messageBoxes.empty());
    // The fallback of 99 is neither link kind, so a key that was not stored cannot pass for a
    // stored one.
    EXPECT_EQ(store.GetProfileInt("Options", "IPSerial", 99), 1u);
    EXPECT_EQ(store.GetProfileString("Options", "IPPort", ""), std::to_string(port));
}

TEST_F(StartWithOptionsTest, SerialDeviceThatIsMissingFailsAsConnectWould) {
    const std::string device = folder.File("no-such-tty").string();
    // Starts as true, the opposite of what is expected, so a look that never ran would fail the
    // test.
    bool locked = true;
    Run({"--serial", device}, [&](ui::Dialog& main) { locked = PanelLocked(main); });
    EXPECT_FALSE(locked);
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(host.messageBoxes[0],
              "Error opening serial port: 2\n" + device + ": No such file or directory");
    // The choice is kept although the port could not be opened, just as the panel's own choice
    // would be.
    EXPECT_EQ(store.GetProfileInt("Options", "IPSerial", 99), 0u);
    EXPECT_EQ(store.GetProfileString("Options", "ComPort", ""), device);
}

// The sockets fail before the main window is made, so the options are not applied and the port
// 7000 does not reach the settings.
TEST_F(StartWithOptionsTest, AFailedStartStoresNoChoice) {
    platform.socketsWork = false;
    CRemoteApp started(desktop, store, hotSyncStore, platform,
                       StartupOptions::Parse({"--net-port", "7000"}));
    started.InitInstance();
    EXPECT_EQ(store.WriteCount(), 0);
}

TEST_F(StartWithOptionsTest, OpenShowsThePresentationReadyOnThePowerPointPage) {
    const auto deck = folder.File("talk.pptx");
    fixtures::WritePptx(deck, fixtures::NumberedSlides(3));
    // With pages 0 and 2 active the tabs are Setup, PowerPoint and iTunes, which makes PowerPoint
    // tab 1.
    store.WriteProfileInt("Options", "ActiveApp0", 1);
    store.WriteProfileInt("Options", "ActiveApp2", 1);
    std::string path;
    std::string status;
    int tab = -1;
    Run({"--open", deck.string()}, [&](ui::Dialog& main) {
        CPowerPointPage* page = PowerPointPage(main);
        ASSERT_NE(page, nullptr);
        path = page->GetPresentationPath();
        status = page->GetDlgItemText(resources::IDC_STATUS);
        tab = CurrentTab(main);
    });
    EXPECT_EQ(path, deck.string());
    EXPECT_EQ(status, "Ready - talk.pptx") << "the page names what is ready";
    EXPECT_EQ(tab, 1) << "the PowerPoint page is shown";
    EXPECT_TRUE(host.messageBoxes.empty());
}

TEST_F(StartWithOptionsTest, OpenRefusesABinaryPresentationWithItsReasonAtOnce) {
    const auto deck = folder.File("talk.ppt");
    fixtures::WriteBytes(
        deck, std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
    store.WriteProfileInt("Options", "ActiveApp0", 1);
    // Not empty at first, so the empty path expected below must have come from the page.
    std::string path = "unset";
    Run({"--open", deck.string()}, [&](ui::Dialog& main) {
        CPowerPointPage* page = PowerPointPage(main);
        ASSERT_NE(page, nullptr);
        path = page->GetPresentationPath();
    });
    EXPECT_EQ(path, "");
    ASSERT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_NE(host.messageBoxes[0].find("save it as .pptx or .odp"), std::string::npos)
        << host.messageBoxes[0];
}

// No page is stored as active, so the option finds no PowerPoint tab at the start. The
// presentation has to be remembered until the click on Setup makes one, and is then opened and
// shown without being asked for again.
TEST_F(StartWithOptionsTest, OpenWaitsForThePowerPointTab) {
    const auto deck = folder.File("talk.odp");
    fixtures::WriteOdp(deck, fixtures::NumberedSlides(2));
    std::string pathBefore = "unset";
    std::string status;
    int tab = -1;
    Run({"--open", deck.string()}, [&](ui::Dialog& main) {
        CPowerPointPage* page = PowerPointPage(main);
        pathBefore = page != nullptr ? page->GetPresentationPath() : std::string();
        // The user makes the page active on the Setup tab.
        CSetupPage* setup = nullptr;
        for (ui::Window* window : main.Item<ui::TabControl>(resources::IDC_TAB)->Children()) {
            setup = setup != nullptr ? setup : dynamic_cast<CSetupPage*>(window);
        }
        ASSERT_NE(setup, nullptr);
        setup->Item<ui::Button>(resources::IDC_ACTIVATE_FIRST)->Click();
        // Delivers what the click posted, before the page is looked up again.
        loop.DeliverPosted();
        page = PowerPointPage(main);
        ASSERT_NE(page, nullptr);
        status = page->GetDlgItemText(resources::IDC_STATUS);
        tab = CurrentTab(main);
    });
    EXPECT_EQ(pathBefore, "") << "opened with no tab for the page";
    EXPECT_EQ(status, "Ready - talk.odp");
    EXPECT_EQ(tab, 1);
}

// Writing to a socket whose peer has gone raises SIGPIPE, which by default ends the process.
// InitSockets has to set it to be ignored, and that setting holds for the whole test program from
// here on.
TEST(SystemPlatform, SocketStartUpKeepsALostPeerFromEndingTheProgram) {
    SystemPlatform platform;
    ASSERT_TRUE(platform.InitSockets());
    struct sigaction now {};
    // A null new action changes nothing and only reads the present one.
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ::raise(SIGPIPE);  // would end the test program otherwise
}

}  // namespace
