// What an assistive tool does through a control's accessible interface
// changes the model exactly as a click does, once; and every control that
// takes the focus has a name for it.
#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabBar>
#include <QTest>
#include <ostream>
#include <string>

#include "qt/QtTabWidget.h"
#include "qtshell/ShellWidgetFixture.h"

namespace {

using namespace resources;

// Runs once for each entry of kSetupBoxes, so a box added to that table is covered here without a
// new test.
class ToggleActionTest : public ShellWidgetTest, public ::testing::WithParamInterface<SetupBox> {};

TEST_P(ToggleActionTest, AddsOrRemovesTheTabAndStoresTheValueAtOnce) {
    const SetupBox& c = GetParam();
    Open();
    auto& box = SetupWidget<QCheckBox>(c.id);
    // Both rounds use the same open window, so the second round has to undo what the first one
    // did.
    for (const bool tick : {true, false}) {
        const std::string round = tick ? "ticked" : "unticked";
        DoAction(box, QAccessibleActionInterface::toggleAction());
        Settle();
        EXPECT_EQ(box.isChecked(), tick) << round;
        EXPECT_EQ(dlg->SetupPage().IsDlgButtonChecked(c.id), tick) << round;
        // Stored answers 99 when the setting is absent, so the 0 expected after unticking shows
        // that a value was written and not merely left out.
        EXPECT_EQ(Stored(c.setting), tick ? 1u : 0u) << round;
        // The Setup tab is there throughout, which makes 1 the base count. Ticking ActiveApp0
        // gives 2, while IgnoreDisconnect, which adds no tab, leaves it at 1.
        EXPECT_EQ(Tabs().GetItemCount(), tick && c.addsTab ? 2 : 1) << round;
        EXPECT_EQ(dlg->IgnoreDisconnect(), tick && c.id == IDC_IGNOREDISCONNECT) << round;
    }
}

// The setting names serve as test name suffixes, so they may hold only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Boxes, ToggleActionTest, ::testing::ValuesIn(kSetupBoxes),
                         [](const auto& info) { return std::string(info.param.setting); });

// The link kind chosen by the mouse in the open list, or by an assistive
// tool selecting the entry in the list: the same port edit shows.
struct ChoiceCase {
    const char* name;
    // A plain function pointer lets one test body drive both ways of choosing.
    void (*choose)(QComboBox& combo, int row);
    friend void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }
};

void ByMouse(QComboBox& combo, int row) {
    combo.showPopup();
    QAbstractItemView* view = combo.view();
    // The open list is a window of its own. Its items have no dependable place on screen until it
    // is exposed, so the click has to wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(view->window()));
    const QRect item = view->visualRect(view->model()->index(row, 0));
    // visualRect answers in the viewport's coordinates, so the click goes to the viewport and not
    // to the view around it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, item.center());
}

void ByAccessibleList(QComboBox& combo, int row) {
    // The first child of a combo box's interface is its list, whose children are the entries by
    // row.
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&combo)->child(0);
    ASSERT_NE(list, nullptr);
    QAccessibleInterface* entry = list->child(row);
    ASSERT_NE(entry, nullptr);
    ASSERT_NE(entry->actionInterface(), nullptr);
    entry->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
}

class ComboChoiceTest : public ShellWidgetTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(ComboChoiceTest, ShowsThePortEditOfTheKindChosen) {
    Open();
    auto& combo = Widget<QComboBox>(*dlg, IDC_LINKKIND);
    // Choosing row 1 and then row 0 in one window shows the swap in both directions: row 1 shows
    // the IP port edit and hides the COM port edit, and row 0 reverses that.
    for (const int row : {1, 0}) {
        GetParam().choose(combo, row);
        Settle();
        const std::string name = "row " + std::to_string(row);
        EXPECT_EQ(dlg->Item<ui::ComboBox>(IDC_LINKKIND)->GetCurSel(), row) << name;
        EXPECT_EQ(combo.currentIndex(), row) << name;
        EXPECT_FALSE(combo.view()->isVisible()) << name;
        EXPECT_EQ(dlg->GetDlgItem(IDC_COMPORT)->IsWindowVisible(), row == 0) << name;
        EXPECT_EQ(dlg->GetDlgItem(IDC_IPPORT)->IsWindowVisible(), row == 1) << name;
        EXPECT_EQ(Widget(*dlg, IDC_IPPORT).isVisible(), row == 1) << name;
    }
}

INSTANTIATE_TEST_SUITE_P(Ways, ComboChoiceTest,
                         ::testing::Values(ChoiceCase{"Mouse", ByMouse},
                                           ChoiceCase{"AccessibleList", ByAccessibleList}),
                         [](const auto& info) { return std::string(info.param.name); });

class AccessibleActionTest : public ShellWidgetTest {};

TEST_F(AccessibleActionTest, ATextSetThroughTheInterfaceIsTheModelsText) {
    // The store has to be filled before Open, because the window takes its starting state from it.
    store.WriteProfileInt("Options", "IPSerial", 1);
    Open();
    auto& edit = Widget<QLineEdit>(*dlg, IDC_IPPORT);
    QAccessible::queryAccessibleInterface(&edit)->setText(QAccessible::Value, "7000");
    Settle();
    // The model and the widget are compared separately, since the text could reach one and not the
    // other.
    EXPECT_EQ(dlg->GetDlgItemText(IDC_IPPORT), "7000");
    EXPECT_EQ(edit.text(), "7000");
}

TEST_F(AccessibleActionTest, ATabPressedThroughTheInterfaceShowsItsPage) {
    // With only ActiveApp2 on, the tabs are Setup at index 0 and iTunes at index 1. The page
    // behind that second tab is still Page(2), because pages keep their number whichever tabs are
    // shown.
    store.WriteProfileInt("Options", "ActiveApp2", 1);
    Open();
    auto& tabs = dynamic_cast<qt::QtTabWidget&>(*host.WidgetOf(Tabs()));
    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(&tabs.Bar());
    ASSERT_NE(bar, nullptr);
    QAccessibleInterface* itunes = bar->child(1);
    ASSERT_NE(itunes, nullptr);
    EXPECT_EQ(itunes->text(QAccessible::Name), "iTunes");
    itunes->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    Settle();
    EXPECT_EQ(Tabs().GetCurSel(), 1);
    EXPECT_TRUE(dlg->Page(2).IsWindowVisible());
    EXPECT_FALSE(dlg->SetupPage().IsWindowVisible());
}

TEST_F(AccessibleActionTest, EveryControlThatTakesTheFocusHasAName) {
    // All three application pages are switched on so that their controls exist and are searched
    // too.
    for (const char* page : {"ActiveApp0", "ActiveApp1", "ActiveApp2"}) {
        store.WriteProfileInt("Options", page, 1);
    }
    Open();
    EXPECT_EQ(Widget(*dlg, IDC_COMPORT).accessibleName(), "Serial Port");
    EXPECT_EQ(Widget(*dlg, IDC_IPPORT).accessibleName(), "Net Port");
    EXPECT_EQ(Widget(dlg->Page(1), IDC_PLAYLIST).accessibleName(), "Playlist");
    int named = 0;
    QWidget* main = host.WidgetOf(*dlg);
    // findChildren goes down the whole tree, so the controls inside the pages are reached as well
    // as those of the window itself.
    for (QWidget* widget : main->findChildren<QWidget*>()) {
        // A combo box's open list is a window of its own, part of the box.
        if ((widget->focusPolicy() & Qt::TabFocus) == 0 || widget->window() != main) {
            continue;
        }
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(iface, nullptr);
        // A combo box is named by its entry; with none chosen, by its own name.
        if (auto* combo = qobject_cast<QComboBox*>(widget)) {
            const int current = combo->currentIndex();
            combo->setCurrentIndex(-1);
            EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty()) << "an empty combo box";
            // The earlier entry is put back so that the name check below sees the combo box as the
            // user would.
            combo->setCurrentIndex(current);
        }
        const ui::Window* window = host.WindowAt(widget);
        EXPECT_FALSE(iface->text(QAccessible::Name).isEmpty())
            << widget->metaObject()->className() << " of control "
            << (window != nullptr ? window->GetDlgCtrlID() : 0);
        ++named;
    }
    // Without a lower bound the loop would also pass if the filter skipped every widget.
    EXPECT_GT(named, 20);
}

}  // namespace
