// The control kinds' own state: list entries and selection, tab items,
// and the user's actions that notify the parent.
#include <gtest/gtest.h>

#include <ostream>

#include <string>
#include <vector>

#include "resources/DialogTemplate.h"
#include "ui/ChangeLog.h"
#include "ui/Desktop.h"
#include "ui/ManualEventLoop.h"
#include "ui/RecordingDialog.h"

namespace {

using K = resources::ControlKind;
namespace cs = resources::cs;

// Ids of the controls in the template below; the tests find the controls by them and expect them
// in the recorded commands.
constexpr int kSorted = 10;
constexpr int kUnsorted = 11;
constexpr int kTabs = 12;
constexpr int kReadOnly = 13;
constexpr int kDisabled = 14;
constexpr int kCheck = 15;
constexpr int kHidden = 16;
constexpr int kEdit = 17;

// The read-only, disabled and hidden controls each carry one style that should keep the user's
// action out, and kEdit and kCheck are their usable counterparts. The text "old" in kEdit matters:
// one case types the same text again and expects no notification.
constexpr resources::ControlTemplate kControls[] = {
    {kSorted, K::ComboBox, "", 0, 0, 50, 40, cs::Sort},
    {kUnsorted, K::ComboBox, "", 0, 20, 50, 40},
    {kTabs, K::TabControl, "", 0, 40, 100, 50},
    {kReadOnly, K::Edit, "", 0, 90, 50, 14, cs::ReadOnly},
    {kDisabled, K::PushButton, "Go", 60, 0, 30, 14, cs::Disabled},
    {kCheck, K::AutoCheckBox, "Check", 60, 20, 30, 10},
    {kHidden, K::AutoCheckBox, "Hidden", 60, 30, 30, 10, cs::Hidden},
    {kEdit, K::Edit, "old", 60, 40, 50, 14},
};
constexpr resources::DialogTemplate kTemplate = {
    900, "Controls", "MS Sans Serif", 8, 0, 0, 120, 110, resources::ds::Popup, kControls};

// The order of the members is the order of construction and must stay: the desktop is built on the
// loop and the host, the dialog on the desktop, and the controls are looked up after Create() has
// run. Destruction goes the other way, so the dialog goes before the desktop and the loop it uses.
class ControlsTest : public testing::Test {
protected:
    std::vector<std::string> Entries(const ui::ComboBox& combo) const {
        std::vector<std::string> entries;
        for (int i = 0; i < combo.GetCount(); ++i) {
            entries.push_back(combo.GetLBText(i));
        }
        return entries;
    }

    ui::ManualEventLoop loop;
    ChangeLog host;
    ui::Desktop desktop{loop, host};
    RecordingDialog dialog{kTemplate, desktop};
    // Holds the result of Create(), but its place counts more: as an initializer it runs the call
    // before the references below are bound.
    bool created = dialog.Create();
    ui::ComboBox& sorted = *dialog.Item<ui::ComboBox>(kSorted);
    ui::ComboBox& unsorted = *dialog.Item<ui::ComboBox>(kUnsorted);
    ui::TabControl& tabs = *dialog.Item<ui::TabControl>(kTabs);
};

TEST_F(ControlsTest, SortedListInsertsInOrderAndUnsortedAppends) {
    const std::vector<std::string> added = {"pear", "apple", "quince", "apple"};
    std::vector<int> sortedAt;
    std::vector<int> unsortedAt;
    for (const std::string& text : added) {
        sortedAt.push_back(sorted.AddString(text));
        unsortedAt.push_back(unsorted.AddString(text));
    }
    EXPECT_EQ(Entries(sorted), (std::vector<std::string>{"apple", "apple", "pear", "quince"}));
    // Each value is the index at the time of adding: "pear" at 0, "apple" before it at 0, "quince"
    // behind both at 2, and the second "apple" at 1, behind its equal.
    EXPECT_EQ(sortedAt, (std::vector<int>{0, 0, 2, 1}));
    EXPECT_EQ(Entries(unsorted), added);
    EXPECT_EQ(unsortedAt, (std::vector<int>{0, 1, 2, 3}));
}

TEST_F(ControlsTest, SelectionStaysOnItsEntryWhenEntriesComeAndGo) {
    for (const char* text : {"b", "d"}) {
        sorted.AddString(text);
    }
    sorted.SetCurSel(1);  // "d"
    // The selected "d" moves from index 1 to 2 when "a" goes in front, and stays there when "e"
    // goes behind. Deleting "a" below brings it back to 1.
    sorted.AddString("a");
    sorted.AddString("e");
    EXPECT_EQ(sorted.GetLBText(sorted.GetCurSel()), "d");
    sorted.DeleteString(0);
    EXPECT_EQ(sorted.GetLBText(sorted.GetCurSel()), "d");
    // The list is now "b", "d", "e". Removing "d" leaves nothing selected; the selection does not
    // slide on to a neighbour.
    sorted.DeleteString(sorted.GetCurSel());
    EXPECT_EQ(sorted.GetCurSel(), ui::ComboBox::kError) << "a deleted entry stayed selected";
}

TEST_F(ControlsTest, SelectingOutsideTheListClearsTheSelection) {
    unsorted.AddString("one");
    unsorted.AddString("two");
    // With two entries the valid indexes are 0 and 1, so 2 is the first one past the end.
    for (int index : {2, -1, 99}) {
        // Selects an entry again in each round, so that there is a selection to clear.
        unsorted.SetCurSel(1);
        EXPECT_EQ(unsorted.SetCurSel(index), ui::ComboBox::kError) << "index " << index;
        EXPECT_EQ(unsorted.GetCurSel(), ui::ComboBox::kError) << "index " << index;
    }
    // An index past the end is refused here, while the tab control's InsertItem() appends in that
    // case.
    EXPECT_EQ(unsorted.InsertString(5, "far"), ui::ComboBox::kError);
    EXPECT_EQ(unsorted.GetCount(), 2);
}

TEST_F(ControlsTest, RedrawOffHoldsEntryChangesBackUntilItIsOnAgain) {
    // Drops what the creation of the dialog may have logged, so the counts below start at zero.
    host.log.clear();
    unsorted.SetRedraw(false);
    for (const char* text : {"a", "b", "c"}) {
        unsorted.AddString(text);
    }
    unsorted.DeleteString(0);
    EXPECT_EQ(unsorted.GetCount(), 2) << "the entries themselves change at once";
    // Three additions and one deletion have happened by now, and none of them has been reported to
    // the host.
    EXPECT_EQ(host.Count(unsorted, ui::Change::Items), 0);

    unsorted.SetRedraw(true);
    // The four held changes arrive as a single report, not one for each.
    EXPECT_EQ(host.Count(unsorted, ui::Change::Items), 1);
    unsorted.SetRedraw(true);
    EXPECT_EQ(host.Count(unsorted, ui::Change::Items), 1) << "nothing was held back this time";
    unsorted.AddString("d");
    EXPECT_EQ(host.Count(unsorted, ui::Change::Items), 2);
}

TEST_F(ControlsTest, UserSelectionNotifiesTheParentAndProgramSelectionDoesNot) {
    unsorted.AddString("one");
    unsorted.AddString("two");
    unsorted.SetCurSel(0);
    // Goes the user's way and notifies the parent, unlike SetCurSel() above. Index 7 is outside
    // the list: it neither notifies nor clears the selection, whereas SetCurSel() with such an
    // index clears it.
    unsorted.SelectFromUser(1);
    unsorted.SelectFromUser(7);
    EXPECT_EQ(unsorted.GetCurSel(), 1);
    EXPECT_EQ(dialog.commands,
              (std::vector<RecordingDialog::Command>{{kUnsorted, ui::CBN_SELCHANGE}}));
}

// One insertion: the index asked for, the text, and the index of the selection expected
// afterwards.
struct TabInsert {
    int index;
    const char* text;
    int selectedAfter;
};

TEST_F(ControlsTest, TabSelectionFollowsItsItemAsItemsAreInserted) {
    // The first item becomes the selection; later items before it move it on.
    const TabInsert steps[] = {
        {0, "Setup", 0},
        {1, "WMP", 0},
        {1, "PowerPoint", 0},
        {-1, "iTunes", 0},  // out of range: appended
    };
    for (const TabInsert& step : steps) {
        // The items grow to Setup, WMP; then PowerPoint at 1 pushes WMP to 2; then iTunes goes to
        // the end. Nothing is put before Setup, so the selection stays at 0 throughout.
        tabs.InsertItem(step.index, step.text, 0);
        EXPECT_EQ(tabs.GetCurSel(), step.selectedAfter) << "after inserting " << step.text;
    }
    std::vector<std::string> texts;
    for (int i = 0; i < tabs.GetItemCount(); ++i) {
        texts.push_back(tabs.GetItemText(i));
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"Setup", "PowerPoint", "WMP", "iTunes"}));

    tabs.SetCurSel(2);  // WMP
    // WMP moves from index 2 to 3 and the selection goes with it. The last item, deleted next, is
    // iTunes at 4, behind the selection, so the index stays 3.
    tabs.InsertItem(0, "First", 0);
    EXPECT_EQ(tabs.GetItemText(tabs.GetCurSel()), "WMP");
    tabs.DeleteItem(tabs.GetItemCount() - 1);
    EXPECT_EQ(tabs.GetItemText(tabs.GetCurSel()), "WMP");
}

TEST_F(ControlsTest, TabItemsKeepTheirDataAndTheUserSelectionNotifies) {
    tabs.InsertItem(0, "Setup", 129);
    tabs.InsertItem(1, "WMP", 131);
    EXPECT_EQ(tabs.GetItemData(1), 131);
    // Index 2 is one past the last item, and the answer for no item is -1. Data of -1 could
    // therefore not be told from a missing item.
    EXPECT_EQ(tabs.GetItemData(2), -1);

    tabs.SetCurSel(1);
    EXPECT_TRUE(dialog.commands.empty()) << "a program's selection notified";
    // Tab 1 is current already, and a notification is due for a change of tab, not for the click
    // itself.
    tabs.SelectFromUser(1);
    EXPECT_TRUE(dialog.commands.empty()) << "selecting the current tab notified";
    tabs.SelectFromUser(0);
    EXPECT_EQ(tabs.GetCurSel(), 0);
    EXPECT_EQ(dialog.commands, (std::vector<RecordingDialog::Command>{{kTabs, ui::TCN_SELCHANGE}}));
}

TEST_F(ControlsTest, TabItemRectanglesStandSideBySideUnderTheTop) {
    tabs.InsertItem(0, "Setup", 0);
    tabs.InsertItem(1, "PowerPoint", 0);
    const ui::Rect first = tabs.GetItemRect(0);
    const ui::Rect second = tabs.GetItemRect(1);
    EXPECT_GT(first.Width(), 0);
    EXPECT_EQ(second.left, first.right);
    EXPECT_EQ(second.top, first.top);
    EXPECT_GT(second.Width(), first.Width()) << "the longer text has the wider tab";
    // The tabs must leave room below them inside the control.
    EXPECT_LT(first.bottom, tabs.GetClientRect().bottom);
}

// One action on a new dialog and the command it should cause. The action may hold checks of its
// own, on the state that the command does not show.
struct UserAction {
    const char* name;
    std::function<void(ui::Dialog&)> act;
    // The notification expected, or none (id 0).
    RecordingDialog::Command expected;
};

// Test names show the case's name, not its bytes.
void PrintTo(const UserAction& c, std::ostream* os) {
    *os << c.name;
}

// Takes over the dialog of ControlsTest; googletest builds the fixture anew for each case, so no
// case sees the commands or texts of another.
class UserActionTest : public ControlsTest, public testing::WithParamInterface<UserAction> {};

TEST_P(UserActionTest, OnlyUsableControlsNotifyTheParent) {
    GetParam().act(dialog);
    // No control of the template has id 0, so it can stand for silence. Otherwise the whole list
    // is compared, and a second notification would fail the case.
    if (GetParam().expected.id == 0) {
        EXPECT_TRUE(dialog.commands.empty());
    } else {
        EXPECT_EQ(dialog.commands, (std::vector<RecordingDialog::Command>{GetParam().expected}));
    }
}

// The last argument names the cases, so the names must be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Controls, UserActionTest,
    testing::Values(UserAction{"CheckBoxTogglesThenNotifies",
                               [](ui::Dialog& d) {
                                   // The box starts unchecked, so one click leaves it checked, and
                                   // the parent hears of it once.
                                   d.Item<ui::Button>(kCheck)->Click();
                                   EXPECT_TRUE(d.IsDlgButtonChecked(kCheck));
                               },
                               {kCheck, ui::BN_CLICKED}},
                    UserAction{"DisabledButtonIsDeaf",
                               [](ui::Dialog& d) { d.Item<ui::Button>(kDisabled)->Click(); },
                               {0, 0}},
                    UserAction{"HiddenCheckBoxIsDeaf",
                               [](ui::Dialog& d) {
                                   // The click must be dropped before the toggle, not just before
                                   // the notification.
                                   d.Item<ui::Button>(kHidden)->Click();
                                   EXPECT_FALSE(d.IsDlgButtonChecked(kHidden));
                               },
                               {0, 0}},
                    UserAction{"ReadOnlyEditTakesNoTyping",
                               [](ui::Dialog& d) {
                                   // The control starts with an empty text, so an empty text
                                   // afterwards shows that nothing was typed into it.
                                   d.Item<ui::Edit>(kReadOnly)->TypeText("typed");
                                   EXPECT_EQ(d.GetDlgItemText(kReadOnly), "");
                               },
                               {0, 0}},
                    UserAction{"TypingNotifiesEnChange",
                               [](ui::Dialog& d) {
                                   // TypeText() replaces the text as a whole: "old" becomes "new",
                                   // not "oldnew".
                                   d.Item<ui::Edit>(kEdit)->TypeText("new");
                                   EXPECT_EQ(d.GetDlgItemText(kEdit), "new");
                               },
                               {kEdit, ui::EN_CHANGE}},
                    UserAction{"TypingTheSameTextIsNoChange",
                               [](ui::Dialog& d) { d.Item<ui::Edit>(kEdit)->TypeText("old"); },
                               {0, 0}},
                    UserAction{"ProgramTextIsNoUserChange",
                               [](ui::Dialog& d) { d.SetDlgItemText(kReadOnly, "status"); },
                               {0, 0}}),
    [](const testing::TestParamInfo<UserAction>& info) { return info.param.name; });

}  // namespace
