#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>
#include <vector>

#include "app/AppPlatform.h"
#include "app/CRemoteApp.h"
#include "app/MemorySettingsStore.h"
#include "app/SystemPlatform.h"
#include "resources/ResourceIds.h"
#include "ui/Button.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"
#include "ui/ManualEventLoop.h"
#include "ui/RecordingHost.h"

namespace {

// Platform services that fail on demand and tell what was started.
class FakePlatform : public AppPlatform {
public:
    bool InitAutomation() override {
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
    std::vector<std::string> calls;
    friend void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.name; }
};

class StartFailureTest : public RemoteAppTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(StartFailureTest, ShowsItsMessageAndStopsBeforeAnyWindow) {
    const FailureCase& c = GetParam();
    platform.automationWorks = c.automationWorks;
    platform.socketsWork = c.socketsWork;

    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{c.message});
    EXPECT_EQ(platform.calls, c.calls);
    EXPECT_EQ(host.created, 0);
    EXPECT_EQ(loop.NestedLoopCount(), 0);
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

    EXPECT_FALSE(app.InitInstance());
    EXPECT_EQ(shownTemplate, resources::IDD_REMOTE);
    EXPECT_TRUE(filterSet);
    EXPECT_EQ(platform.calls, (std::vector<std::string>{"automation", "sockets"}));
    EXPECT_TRUE(host.messageBoxes.empty());
    // Every window made went with the main window.
    EXPECT_GT(host.created, 0);
    EXPECT_EQ(host.destroyed, host.created);
}

TEST(SystemPlatform, SocketStartUpKeepsALostPeerFromEndingTheProgram) {
    SystemPlatform platform;
    ASSERT_TRUE(platform.InitSockets());
    struct sigaction now {};
    ASSERT_EQ(::sigaction(SIGPIPE, nullptr, &now), 0);
    EXPECT_EQ(now.sa_handler, SIG_IGN);
    ::raise(SIGPIPE);  // would end the test program otherwise
}

}  // namespace
