/*
 * Works the Setup page's check boxes and checks each effect apart: the value stored, the message
 * posted to the main window, and what changes once that message is delivered. Tests that call
 * Create find the start-up messages still waiting, while Open has already delivered them.
 * PostedToMain has to be read before DeliverPosted, which takes the messages off the queue.
 */
#include "ShellFixture.h"
#include "pages/CSetupPage.h"
#include "pages/RemoteMessages.h"
#include "resources/ResourceIds.h"
#include "ui/Button.h"

using namespace resources;

TEST_F(ShellTest, StoredNonZeroActivationIsPassedOnAsItIs) {
    StoreInt("ActiveApp2", 5);
    Create();
    // The stored 5 must arrive in lParam as 5, not cut down to 1.
    EXPECT_EQ(PostedToMain(),
              (std::vector<ui::Message>{{WM_ACTIVATEPAGE, 2, 5}, {WM_SETIGNOREDISCONNECT, 0, 0}}));
    EXPECT_FALSE(dlg->SetupPage().IsDlgButtonChecked(1050));
    EXPECT_FALSE(dlg->SetupPage().IsDlgButtonChecked(1051));
    // Only ActiveApp2 was stored, so this is the one box of the three that is checked.
    EXPECT_TRUE(dlg->SetupPage().IsDlgButtonChecked(1052));
    loop.DeliverPosted();
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"Setup", "iTunes"}));

    // The first click unchecks: 0 is stored before the message is handled.
    dlg->SetupPage().Item<ui::Button>(1052)->Click();
    EXPECT_EQ(StoredInt("ActiveApp2"), 0u);
    EXPECT_EQ(PostedToMain(), (std::vector<ui::Message>{{WM_ACTIVATEPAGE, 2, 0}}));
    loop.DeliverPosted();
    EXPECT_EQ(TabTexts(), std::vector<std::string>{"Setup"});
}

TEST_F(ShellTest, IgnoreDisconnectIsStoredAndPassedOnAtEveryClick) {
    StoreInt("IgnoreDisconnect", 7);
    Create();
    // No page activation is stored here, so this message comes alone.
    EXPECT_EQ(PostedToMain(), (std::vector<ui::Message>{{WM_SETIGNOREDISCONNECT, 0, 7}}));
    EXPECT_TRUE(dlg->SetupPage().IsDlgButtonChecked(IDC_IGNOREDISCONNECT));
    loop.DeliverPosted();
    EXPECT_TRUE(dlg->IgnoreDisconnect());

    // The stored 7 shows as checked, so the clicks store 0, 1 and 0, and 7 does not come back.
    for (std::uint32_t expected : {0u, 1u, 0u}) {
        SCOPED_TRACE("click to " + std::to_string(expected));
        const int writes = store.WriteCount();
        dlg->SetupPage().Item<ui::Button>(IDC_IGNOREDISCONNECT)->Click();
        EXPECT_EQ(store.WriteCount(), writes + 1);
        EXPECT_EQ(StoredInt("IgnoreDisconnect"), expected);
        EXPECT_EQ(PostedToMain(), (std::vector<ui::Message>{{WM_SETIGNOREDISCONNECT, 0,
                                                             static_cast<ui::LPARAM>(expected)}}));
        loop.DeliverPosted();
        EXPECT_EQ(dlg->IgnoreDisconnect(), expected != 0);
    }
}

TEST_F(ShellTest, EnterAndEscapeLeaveTheSetupPageAsItIs) {
    Open();
    dlg->SetupPage().GetDlgItem(1050)->SetFocus();
    dlg->PressEnter();
    dlg->PressEscape();
    // Open emptied the queue, so a message found here would come from the two keys.
    EXPECT_TRUE(PostedToMain().empty());
    EXPECT_TRUE(dlg->IsWindowVisible());
    EXPECT_TRUE(dlg->SetupPage().IsWindowVisible());
    EXPECT_FALSE(dlg->SetupPage().IsDlgButtonChecked(1050));
    EXPECT_EQ(TabTexts(), std::vector<std::string>{"Setup"});
}
