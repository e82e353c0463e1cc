/*
 * Drives the main window, CRemoteDlg, through the ShellTest fixture, from what it reads out of the
 * settings at opening to the order in which its windows go. Settings are stored before the window
 * is opened; the tests then act on its controls as a user would and compare the tabs, the windows,
 * the store and the journal of link writes. That journal keeps growing, so it is cleared before a
 * step whose writes are to be compared. Setup is tab 0 and the active pages follow it, so the tab
 * index of a page depends on which others are active.
 */
#include <algorithm>
#include <fstream>
#include <optional>
#include <ostream>

#include "ShellFixture.h"
#include "pages/CControlPage.h"
#include "pages/CSetupPage.h"
#include "pages/RemoteMessages.h"
#include "resources/ResourceIds.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/TabControl.h"

using namespace resources;

namespace {

// Every page stands inside the tab control one unit right of the first tab
// item and three below it, two and four units short of the control's right
// and bottom edges.
ui::Rect PageRect(const ui::TabControl& tab) {
    // The item gives the left and top edges, the client area the right and bottom ones. With a
    // first item whose left is 2 and bottom 20, in a client area of 300 by 200, the page is {3,
    // 23, 298, 196}.
    const ui::Rect item = tab.GetItemRect(0);
    const ui::Rect client = tab.GetClientRect();
    return {item.left + 1, item.bottom + 3, client.right - 2, client.bottom - 4};
}

// In template order: the tab at index i carries the template id IDD_SETUP + i.
const std::vector<std::string> kAllTabs{"Setup", "PowerPoint", "WMP", "iTunes"};

}  // namespace

// A plain file in the devices folder is enough to be offered as the default port. The first window
// is destroyed before the store is changed, because the setting is read when a window is created.
// The stored name is shown as it is, without the folder.
TEST_F(ShellTest, TheDefaultSerialPortIsADeviceHereAndAStoredChoiceWins) {
    std::ofstream(devices.File("ttyACM0")).put('\n');
    Create();
    EXPECT_EQ(dlg->GetDlgItemText(IDC_COMPORT), devices.File("ttyACM0").string());
    dlg->DestroyWindow();
    store.WriteProfileString("Options", "ComPort", "ttyS3");
    Create();
    EXPECT_EQ(dlg->GetDlgItemText(IDC_COMPORT), "ttyS3");
}

TEST_F(ShellTest, EmptyStoreOpensOnSerialLinkWithOnlySetup) {
    Create();
    // Nothing active: the Setup page posts only its ignore-disconnect choice.
    EXPECT_EQ(PostedToMain(), (std::vector<ui::Message>{{WM_SETIGNOREDISCONNECT, 0, 0}}));
    // The message checked above was still waiting in the queue; delivering it first would leave
    // nothing to compare.
    loop.DeliverPosted();

    EXPECT_EQ(dlg->Item<ui::ComboBox>(IDC_LINKKIND)->GetCurSel(), 0);
    EXPECT_EQ(dlg->GetDlgItemText(IDC_COMPORT), (devices.Path() / "ttyS0").string());
    EXPECT_EQ(dlg->GetDlgItemText(IDC_IPPORT), "6363");
    EXPECT_TRUE(dlg->GetDlgItem(IDC_COMPORT)->IsWindowVisible());
    EXPECT_FALSE(dlg->GetDlgItem(IDC_IPPORT)->IsWindowVisible());
    EXPECT_EQ(desktop.GetFocus(), dlg->GetDlgItem(IDC_CONNECT));

    EXPECT_EQ(TabTexts(), std::vector<std::string>{"Setup"});
    EXPECT_EQ(Tabs().GetItemData(0), IDD_SETUP);
    EXPECT_EQ(dlg->GetCurrentPage(), nullptr);
    EXPECT_FALSE(dlg->IgnoreDisconnect());

    CSetupPage& setup = dlg->SetupPage();
    EXPECT_TRUE(setup.IsWindowVisible());
    EXPECT_EQ(setup.GetParent(), &Tabs());
    EXPECT_EQ(setup.GetWindowRect(), PageRect(Tabs()));
    // 1050 to 1052 are the boxes that the activation test finds ticked once pages 0 to 2 are
    // active.
    for (int id : {1050, 1051, 1052, 1101}) {
        EXPECT_FALSE(setup.IsDlgButtonChecked(id)) << "check box " << id;
    }
    // The page objects belong to the dialog from the start, but a page has no window until it is
    // activated.
    for (int i = 0; i < CRemoteDlg::kPageCount; ++i) {
        EXPECT_FALSE(dlg->Page(i).Exists()) << "page " << i;
    }

    ASSERT_EQ(dlg->SystemMenu().size(), 2u);
    EXPECT_EQ(dlg->SystemMenu()[0].id, 0);
    EXPECT_EQ(dlg->SystemMenu()[1].id, 16);
    EXPECT_EQ(dlg->SystemMenu()[1].text, "&About Deskwand...");

    // Opening must not write the defaults back, or an absent setting would turn into a stored one.
    EXPECT_EQ(store.WriteCount(), 0);
    EXPECT_TRUE(dlg->writes.empty());
}

// "70x" is no port number, yet it has to reach the edit unchanged: the stored port is handled as
// text here and not parsed on opening.
TEST_F(ShellTest, StoredPortTextsFillTheEditsAsTheyAre) {
    store.WriteProfileString("Options", "ComPort", "ttyUSB0");
    store.WriteProfileString("Options", "IPPort", "70x");
    Open();
    EXPECT_EQ(dlg->GetDlgItemText(IDC_COMPORT), "ttyUSB0");
    EXPECT_EQ(dlg->GetDlgItemText(IDC_IPPORT), "70x");
}

struct LinkKindCase {
    const char* name;
    // Without a value nothing is written to the store, which is not the same as storing 0,
    // although both lead to the serial entry.
    std::optional<std::uint32_t> stored;
    int selection;  // -1: none
    bool serialEditShown;
    bool netEditShown;
    friend void PrintTo(const LinkKindCase& c, std::ostream* os) { *os << c.name; }
};

class LinkKindTest : public ShellTest, public ::testing::WithParamInterface<LinkKindCase> {};

// A stored kind that names no entry leaves the list without a selection and hides both edits. The
// picks that follow must bring the right edit back from that state too.
TEST_P(LinkKindTest, StoredKindChoosesEntryAndEdit) {
    const LinkKindCase& c = GetParam();
    if (c.stored) {
        StoreInt("IPSerial", *c.stored);
    }
    Open();
    auto* combo = dlg->Item<ui::ComboBox>(IDC_LINKKIND);
    EXPECT_EQ(combo->GetCurSel(), c.selection);
    EXPECT_EQ(dlg->GetDlgItem(IDC_COMPORT)->IsWindowVisible(), c.serialEditShown);
    EXPECT_EQ(dlg->GetDlgItem(IDC_IPPORT)->IsWindowVisible(), c.netEditShown);

    // The user's pick swaps the edits.
    combo->SelectFromUser(1);
    EXPECT_FALSE(dlg->GetDlgItem(IDC_COMPORT)->IsWindowVisible());
    EXPECT_TRUE(dlg->GetDlgItem(IDC_IPPORT)->IsWindowVisible());
    combo->SelectFromUser(0);
    EXPECT_TRUE(dlg->GetDlgItem(IDC_COMPORT)->IsWindowVisible());
    EXPECT_FALSE(dlg->GetDlgItem(IDC_IPPORT)->IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Stored, LinkKindTest,
                         ::testing::Values(LinkKindCase{"Absent", std::nullopt, 0, true, false},
                                           LinkKindCase{"Serial", 0, 0, true, false},
                                           LinkKindCase{"Net", 1, 1, false, true},
                                           LinkKindCase{"OutOfRange", 7, -1, false, false},
                                           LinkKindCase{"MinusOne", 0xFFFFFFFFu, -1, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// GetLinkKind does more than read: with no entry selected it selects the serial one and returns 0,
// so calling it can change what the panel shows.
TEST_F(ShellTest, LinkKindWithNothingSelectedSelectsSerial) {
    StoreInt("IPSerial", 7);
    Open();
    EXPECT_EQ(dlg->GetLinkKind(), 0);
    EXPECT_EQ(dlg->Item<ui::ComboBox>(IDC_LINKKIND)->GetCurSel(), 0);
}

// A key map has 12 bytes. The five stored ones replace the first five and leave the other seven as
// built in; of the twenty, the first twelve are taken and the last eight dropped. Page 2 has
// nothing stored and keeps its whole map.
TEST_F(ShellTest, StoredKeyMapsChangeOnlyTheBytesTheyHold) {
    const Bytes five{'1', '2', '3', '4', '5'};
    Bytes twenty(20);
    for (std::size_t i = 0; i < twenty.size(); ++i) {
        twenty[i] = static_cast<std::uint8_t>('a' + i);
    }
    store.WriteProfileBinary("Options", "PPT", five);
    store.WriteProfileBinary("Options", "WMP", twenty);
    Open();

    // A second dialog on an empty store supplies the built-in maps to compare with. It is never
    // opened, as its pages have their maps from construction.
    MemorySettingsStore empty;
    RecordingRemoteDlg builtIn(desktop, empty, registry);
    for (int i = 0; i < CRemoteDlg::kPageCount; ++i) {
        wire::KeyMap expected = builtIn.Page(i).GetKeyMap();
        const Bytes* stored = i == 0 ? &five : i == 1 ? &twenty : nullptr;
        for (std::size_t k = 0; stored != nullptr && k < stored->size() && k < expected.size();
             ++k) {
            expected[k] = (*stored)[k];
        }
        EXPECT_EQ(dlg->Page(i).GetKeyMap(), expected) << "page " << i;
    }
}

// Activation orders, by clicks on the Setup page: the tabs always stand in
// template order, and the Setup page stays the one shown.
struct OrderCase {
    const char* name;
    // Page indexes in click order: 0 is PowerPoint, 1 WMP, 2 iTunes.
    std::vector<int> pages;
    friend void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }
};

class ActivationOrderTest : public ShellTest, public ::testing::WithParamInterface<OrderCase> {};

// A new tab has to be put among those already there and not at the end. For the order 2, 0, 1,
// iTunes comes first, PowerPoint then goes before it, and WMP between the two. The store is
// checked inside the loop because the choice is saved at the click and not at closing.
TEST_P(ActivationOrderTest, TabsStandInTemplateOrder) {
    Open();
    for (int index : GetParam().pages) {
        ClickSetup(IDC_ACTIVATE_FIRST + index);
        SCOPED_TRACE("after activating page " + std::to_string(index));
        EXPECT_EQ(Tabs().GetCurSel(), 0);
        EXPECT_EQ(dlg->GetCurrentPage(), nullptr);
        EXPECT_TRUE(dlg->SetupPage().IsWindowVisible());
        EXPECT_FALSE(dlg->Page(index).IsWindowVisible());
        EXPECT_EQ(StoredInt("ActiveApp" + std::to_string(index)), 1u);
    }
    EXPECT_EQ(TabTexts(), kAllTabs);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Tabs().GetItemData(i), IDD_SETUP + i) << "tab " << i;
    }
    for (int i = 0; i < CRemoteDlg::kPageCount; ++i) {
        CControlPage& page = dlg->Page(i);
        ASSERT_TRUE(page.Exists()) << "page " << i;
        EXPECT_EQ(page.GetParent(), &Tabs()) << "page " << i;
        EXPECT_EQ(page.GetWindowRect(), PageRect(Tabs())) << "page " << i;
    }
    // Nothing goes to the handheld while Setup is shown.
    EXPECT_TRUE(dlg->writes.empty());

    // A restart finds the same tabs and ticks.
    dlg.reset();
    Open();
    EXPECT_EQ(TabTexts(), kAllTabs);
    for (int id : {1050, 1051, 1052}) {
        EXPECT_TRUE(dlg->SetupPage().IsDlgButtonChecked(id)) << "check box " << id;
    }
}

// Three pages can be activated in six orders, and all six are here.
INSTANTIATE_TEST_SUITE_P(Clicks, ActivationOrderTest,
                         ::testing::Values(OrderCase{"PowerPoint_WMP_iTunes", {0, 1, 2}},
                                           OrderCase{"PowerPoint_iTunes_WMP", {0, 2, 1}},
                                           OrderCase{"WMP_PowerPoint_iTunes", {1, 0, 2}},
                                           OrderCase{"WMP_iTunes_PowerPoint", {1, 2, 0}},
                                           OrderCase{"iTunes_PowerPoint_WMP", {2, 0, 1}},
                                           OrderCase{"iTunes_WMP_PowerPoint", {2, 1, 0}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ShellTest, ReactivatedPageReturnsToItsPlaceWithItsWindow) {
    for (int i = 0; i < 3; ++i) {
        StoreInt("ActiveApp" + std::to_string(i), 1);
    }
    Open();
    ASSERT_EQ(TabTexts(), kAllTabs);
    CControlPage& powerPoint = dlg->Page(0);
    powerPoint.SetDlgItemText(IDC_STATUS, "kept");
    // Taken once the pages have their windows: an equal count after the two clicks shows that the
    // page's window was hidden and shown again, not made anew. The text "kept" would be lost with
    // a new window.
    const int windowsMade = host.created;

    ClickSetup(IDC_ACTIVATE_FIRST + 0);
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"Setup", "WMP", "iTunes"}));
    EXPECT_TRUE(powerPoint.Exists());
    EXPECT_FALSE(powerPoint.IsWindowVisible());

    ClickSetup(IDC_ACTIVATE_FIRST + 0);
    EXPECT_EQ(TabTexts(), kAllTabs);
    EXPECT_EQ(host.created, windowsMade);
    EXPECT_EQ(powerPoint.GetDlgItemText(IDC_STATUS), "kept");
}

TEST_F(ShellTest, DeactivatingAPageWithoutTabChangesNothing) {
    StoreInt("ActiveApp0", 1);
    StoreInt("ActiveApp2", 1);
    Open();
    // Posted directly, since page 1 is not ticked and a click on its box would activate it. The
    // first parameter is the page, and 0 as the second asks for it to be deactivated.
    dlg->PostMessage(WM_ACTIVATEPAGE, 1, 0);
    loop.DeliverPosted();
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"Setup", "PowerPoint", "iTunes"}));

    // The count of page tabs is still right: the last tab can still be found.
    ClickSetup(IDC_ACTIVATE_FIRST + 2);
    EXPECT_EQ(TabTexts(), (std::vector<std::string>{"Setup", "PowerPoint"}));
}

// A frame's header is three fixed bytes, a type byte and the payload length in two bytes, high
// byte first. For "No connection" the length is 0x000E, 14: thirteen characters and the closing
// zero. Empty notes still have a payload of one byte, that zero.
TEST_F(ShellTest, ShowingAnApplicationTabSendsItsFullStateEachTime) {
    StoreInt("ActiveApp0", 1);
    StoreInt("ActiveApp2", 1);
    Open();
    ASSERT_EQ(TabTexts(), (std::vector<std::string>{"Setup", "PowerPoint", "iTunes"}));
    ASSERT_TRUE(dlg->writes.empty());

    // The iTunes page before its first poll: capability word, key map,
    // status word 0, "No connection", empty notes; each frame in two writes.
    const std::vector<Bytes> iTunesFullState{
        {0x5A, 0x45, 0x42, 0x03, 0x00, 0x04},
        {0x00, 0x00, 0x07, 0xFF},
        {0x5A, 0x45, 0x42, 0x04, 0x00, 0x0C},
        {0x2B, 0x2D, 0x46, 0x4C, 0x53, 0x2B, 0x2D, 0x53, 0x53, 0x46, 0x4C, 0x00},
        {0x5A, 0x45, 0x42, 0x00, 0x00, 0x04},
        {0x00, 0x00, 0x00, 0x00},
        {0x5A, 0x45, 0x42, 0x01, 0x00, 0x0E},
        {'N', 'o', ' ', 'c', 'o', 'n', 'n', 'e', 'c', 't', 'i', 'o', 'n', 0x00},
        {0x5A, 0x45, 0x42, 0x02, 0x00, 0x01},
        {0x00},
    };

    // The second round shows that the state goes out again at each showing, not just at the first.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        dlg->writes.clear();
        // iTunes is tab 2 here because WMP is inactive; with all three pages active it would be
        // tab 3.
        Tabs().SelectFromUser(2);
        EXPECT_EQ(dlg->writes, iTunesFullState);
        EXPECT_EQ(dlg->GetCurrentPage(), &dlg->Page(2));
        EXPECT_TRUE(dlg->Page(2).IsWindowVisible());
        EXPECT_FALSE(dlg->SetupPage().IsWindowVisible());
        EXPECT_FALSE(dlg->Page(0).IsWindowVisible());
        EXPECT_EQ(desktop.GetFocus(), &dlg->Page(2));

        dlg->writes.clear();
        Tabs().SelectFromUser(0);
        EXPECT_TRUE(dlg->writes.empty());
        EXPECT_EQ(dlg->GetCurrentPage(), nullptr);
        EXPECT_TRUE(dlg->SetupPage().IsWindowVisible());
        EXPECT_FALSE(dlg->Page(2).IsWindowVisible());
    }

    Tabs().SelectFromUser(1);
    EXPECT_EQ(dlg->GetCurrentPage(), &dlg->Page(0));
    // Five frames of two writes each. Write 1 is the payload of the capability frame, and its
    // 0x19FF against 0x07FF for iTunes shows that the PowerPoint page sent its own.
    ASSERT_EQ(dlg->writes.size(), 10u);
    EXPECT_EQ(dlg->writes[1], (Bytes{0x00, 0x00, 0x19, 0xFF}));
}

// The frame senders: the header, then the payload, and no payload after a
// header that did not go out.
struct SenderCase {
    const char* name;
    std::function<void(CRemoteDlg&)> send;
    Bytes header;
    Bytes payload;
};

std::vector<SenderCase> SenderCases() {
    // Status text is cut to 500 characters. With the closing zero that makes 501 bytes, or 0x01F5,
    // the length in the header below.
    Bytes longText(500, 'a');
    longText.push_back(0);
    // Holds a zero in the middle and 0xFF at the end, so a sender that handled the map as text
    // would stop short of twelve bytes.
    const wire::KeyMap map{'S', 'N', 'P', 0, 1, 2, 3, 4, 5, 6, 7, 0xFF};
    return {
        {"StatusWord",
         [](CRemoteDlg& d) { d.SendStatusWord(0x12345678); },
         {0x5A, 0x45, 0x42, 0x00, 0x00, 0x04},
         {0x12, 0x34, 0x56, 0x78}},
        {"Capabilities",
         [](CRemoteDlg& d) { d.SendCapabilities(0x19FF); },
         {0x5A, 0x45, 0x42, 0x03, 0x00, 0x04},
         {0x00, 0x00, 0x19, 0xFF}},
        {"StatusText",
         [](CRemoteDlg& d) { d.SendStatusText("Ready"); },
         {0x5A, 0x45, 0x42, 0x01, 0x00, 0x06},
         {'R', 'e', 'a', 'd', 'y', 0x00}},
        {"LongStatusTextIsCut",
         [](CRemoteDlg& d) { d.SendStatusText(std::string(600, 'a')); },
         {0x5A, 0x45, 0x42, 0x01, 0x01, 0xF5},
         longText},
        {"EmptyNotes",
         [](CRemoteDlg& d) { d.SendNotesText(""); },
         {0x5A, 0x45, 0x42, 0x02, 0x00, 0x01},
         {0x00}},
        {"KeyMap",
         [map](CRemoteDlg& d) { d.SendKeyMap(map); },
         {0x5A, 0x45, 0x42, 0x04, 0x00, 0x0C},
         Bytes(map.begin(), map.end())},
    };
}

TEST_F(ShellTest, FrameSendersWriteHeaderThenPayload) {
    for (const SenderCase& c : SenderCases()) {
        SCOPED_TRACE(c.name);
        // A new dialog for each case, so no writes are left over; the senders work without its
        // window being opened.
        RecordingRemoteDlg d(desktop, store, registry);
        c.send(d);
        EXPECT_EQ(d.writes, (std::vector<Bytes>{c.header, c.payload}));

        d.writes.clear();
        // A write that fails is still entered in the journal, so the header appears once. A
        // payload after it would reach the handheld with no header and could not be told from the
        // start of a frame.
        d.failWrites = true;
        c.send(d);
        EXPECT_EQ(d.writes, std::vector<Bytes>{c.header});
    }
}

// The four ways of closing, and Enter or Escape inside an application page;
// each ends the modal main window with its result.
struct CloseCase {
    const char* name;
    std::function<void(CRemoteDlg&)> close;
    int result;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
};

class CloseTest : public ShellTest, public ::testing::WithParamInterface<CloseCase> {};

// DoModal opens the window and returns only after it has closed, so the closing action is queued
// first. Whether the window was really open is noted inside the loop, before close runs, because
// afterwards it no longer exists.
TEST_P(CloseTest, EndsTheMainWindow) {
    StoreInt("ActiveApp0", 1);
    dlg = std::make_unique<RecordingRemoteDlg>(desktop, store, registry);
    bool wasOpen = false;
    loop.QueueNestedAction([&] {
        loop.DeliverPosted();
        wasOpen = dlg->Exists() && dlg->IsWindowVisible() && dlg->IsModal();
        GetParam().close(*dlg);
    });
    EXPECT_EQ(dlg->DoModal(), GetParam().result);
    // A dialog that did not end keeps the nested loop going until it gives
    // up, seconds of loop time later.
    EXPECT_LT(loop.NowMs(), 100);
    EXPECT_TRUE(wasOpen);
    EXPECT_FALSE(dlg->Exists());
    EXPECT_TRUE(host.messageBoxes.empty());
    // The close sequence ran before the window ended: the panel was saved.
    EXPECT_EQ(StoredInt("IPSerial"), 0u);
    // The iTunes page was never activated here, yet its key map is saved as well.
    EXPECT_TRUE(store.GetProfileBinary("Options", "iTunes").has_value());
}

// Needs ActiveApp0 stored as 1, which makes PowerPoint tab 1. A failed ASSERT leaves this function
// alone; the caller goes on to press its key.
void ShowPowerPointTab(CRemoteDlg& d) {
    d.Item<ui::TabControl>(IDC_TAB)->SelectFromUser(1);
    ASSERT_NE(d.GetCurrentPage(), nullptr);
}

// Enter and the Exit button end the window with IDOK, the other ways with IDCANCEL. The keys
// pressed inside a page must reach the main window and end it, not just the page.
INSTANTIATE_TEST_SUITE_P(
    Ways, CloseTest,
    ::testing::Values(
        CloseCase{"ExitButton", [](CRemoteDlg& d) { d.Item<ui::Button>(IDOK)->Click(); }, ui::IDOK},
        CloseCase{"EscapeOnThePanel",
                  [](CRemoteDlg& d) {
                      d.GetDlgItem(IDC_CONNECT)->SetFocus();
                      d.PressEscape();
                  },
                  ui::IDCANCEL},
        CloseCase{"CloseBox", [](CRemoteDlg& d) { d.SysCommand(ui::SC_CLOSE); }, ui::IDCANCEL},
        CloseCase{"EnterInApplicationPage",
                  [](CRemoteDlg& d) {
                      ShowPowerPointTab(d);
                      d.PressEnter();
                  },
                  ui::IDOK},
        CloseCase{"EscapeInApplicationPage",
                  [](CRemoteDlg& d) {
                      ShowPowerPointTab(d);
                      d.PressEscape();
                  },
                  ui::IDCANCEL},
        CloseCase{"CancelPostedByPage",
                  [](CRemoteDlg& d) { d.PostMessage(ui::WM_COMMAND, ui::IDCANCEL, 0); },
                  ui::IDCANCEL}),
    [](const auto& info) { return std::string(info.param.name); });

struct SysCommandCase {
    const char* name;
    ui::WPARAM command;
    bool opensAbout;
    friend void PrintTo(const SysCommandCase& c, std::ostream* os) { *os << c.name; }
};

class SysCommandTest : public ShellTest, public ::testing::WithParamInterface<SysCommandCase> {};

// The low bits of a system command do not count: 0x13 is taken as 0x10, which is 16, the id of the
// About entry, while 0x20 and 0x00 are other commands.
TEST_P(SysCommandTest, AboutBoxOnCommandSixteen) {
    const SysCommandCase& c = GetParam();
    Open();
    int aboutTemplate = 0;
    // Queued only where a box is due; in the other cases no nested loop starts that could run it.
    if (c.opensAbout) {
        loop.QueueNestedAction([&] {
            // The About box has the focus on its OK button.
            auto* about = dynamic_cast<ui::Dialog*>(desktop.GetFocus()->GetParent());
            ASSERT_NE(about, nullptr);
            aboutTemplate = about->TemplateId();
            EXPECT_TRUE(about->IsModal());
            about->Item<ui::Button>(IDOK)->Click();
        });
    }
    // Compared before and after, so loops run earlier do not count: one more loop means that one
    // modal box was opened.
    const int loopsBefore = loop.NestedLoopCount();
    dlg->SysCommand(c.command);
    EXPECT_EQ(loop.NestedLoopCount() - loopsBefore, c.opensAbout ? 1 : 0);
    EXPECT_EQ(aboutTemplate, c.opensAbout ? IDD_ABOUTBOX : 0);
    EXPECT_TRUE(dlg->Exists());
    EXPECT_TRUE(dlg->IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Commands, SysCommandTest,
                         ::testing::Values(SysCommandCase{"Sixteen", 0x10, true},
                                           SysCommandCase{"LowBitsIgnored", 0x13, true},
                                           SysCommandCase{"Other", 0x20, false},
                                           SysCommandCase{"Zero", 0x00, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Destroying the dialog takes the Setup page first, then the application pages in template order,
// and the main window last, after its children.
TEST_F(ShellTest, PagesGoInTheOrderTheyCame) {
    for (int i = 0; i < 3; ++i) {
        StoreInt("ActiveApp" + std::to_string(i), 1);
    }
    Open();
    // Cleared here so that the list holds just the windows that go with the dialog.
    host.destroyedDialogs.clear();
    dlg.reset();
    EXPECT_EQ(host.destroyedDialogs, (std::vector<int>{IDD_SETUP, IDD_POWERPOINT, IDD_MEDIAPLAYER,
                                                       IDD_ITUNES, IDD_REMOTE}));
}
