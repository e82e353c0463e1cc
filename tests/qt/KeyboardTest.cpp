// The dialog keys: Enter, Escape, Tab order, tab switching, the close box
// and the system menu reach the model the way the window layer defines.
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "qt/QtFixture.h"
#include "qt/QtTabWidget.h"
#include "resources/ResourceIds.h"
#include "ui/Dialog.h"
#include "ui/RecordingDialog.h"

namespace {

using Command = RecordingDialog::Command;
using resources::IDC_TAB;

// Sends keys, a close and a menu request to the widgets of a dialog and checks what arrives in the
// model. RecordingDialog keeps the commands and system commands it is given, and the tests compare
// those lists whole, so a missing, extra or repeated command fails. The two tables of keys feed
// one parameterised test each. Focus comes first: the window has to be active before a widget can
// take the focus, and the focused widget is where the keys are sent.
struct KeyCase {
    // Also ends the test's name, so it must be unique in its table and keep to letters, digits and
    // underscores.
    const char* name;
    int dialog;
    int focus;  // control with the focus
    Qt::Key key;
    Command expected;
};

// Test names show the case's name, not its bytes.
void PrintTo(const KeyCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogKeyTest : public QtFixture, public testing::WithParamInterface<KeyCase> {};

TEST_P(DialogKeyTest, TheKeyGivesTheCommand) {
    const KeyCase& c = GetParam();
    RecordingDialog dialog(c.dialog, desktop);
    ASSERT_TRUE(dialog.Create());
    dialog.ShowWindow(ui::SW_SHOW);
    QWidget* focus = host.WidgetOf(*dialog.GetDlgItem(c.focus));
    ASSERT_NE(focus, nullptr);
    // Qt gives the keyboard focus only within the active window, so setFocus would not take effect
    // if this had failed.
    ASSERT_TRUE(Activate(*focus));
    focus->setFocus();
    // Checked before the key is sent, so that focus lost on the way to the model is not mistaken
    // for a wrong key.
    ASSERT_EQ(desktop.GetFocus(), dialog.GetDlgItem(c.focus)) << "the model missed the focus";

    QTest::keyClick(focus, c.key);
    EXPECT_EQ(dialog.commands, std::vector<Command>{c.expected});
}

// The rows show the order of choice for Enter: a focused button clicks itself, otherwise the
// dialog's default button is clicked, otherwise IDOK is sent. In IDD_REMOTE, Enter in IDC_COMPORT
// therefore gives IDC_CONNECT, while with the focus on IDOK it gives IDOK. Escape gives IDCANCEL
// from an edit and a check box alike.
INSTANTIATE_TEST_SUITE_P(Keys, DialogKeyTest,
                         testing::Values(KeyCase{"EnterInAnEditClicksTheDefaultButton",
                                                 resources::IDD_REMOTE,
                                                 resources::IDC_COMPORT,
                                                 Qt::Key_Return,
                                                 {resources::IDC_CONNECT, ui::BN_CLICKED}},
                                         KeyCase{"KeypadEnterToo",
                                                 resources::IDD_REMOTE,
                                                 resources::IDC_LINKKIND,
                                                 Qt::Key_Enter,
                                                 {resources::IDC_CONNECT, ui::BN_CLICKED}},
                                         KeyCase{"EnterOnAFocusedButtonClicksIt",
                                                 resources::IDD_REMOTE,
                                                 ui::IDOK,
                                                 Qt::Key_Return,
                                                 {ui::IDOK, ui::BN_CLICKED}},
                                         KeyCase{"EscapeIsCancel",
                                                 resources::IDD_REMOTE,
                                                 resources::IDC_COMPORT,
                                                 Qt::Key_Escape,
                                                 {ui::IDCANCEL, ui::BN_CLICKED}},
                                         KeyCase{"EnterInAListOfTheKeyMap",
                                                 resources::IDD_KEYMAP,
                                                 resources::IDC_KEY_FIRST + 4,
                                                 Qt::Key_Return,
                                                 {ui::IDOK, ui::BN_CLICKED}},
                                         KeyCase{"EnterWithoutDefaultButtonIsIdOk",
                                                 resources::IDD_SETUP,
                                                 resources::IDC_IGNOREDISCONNECT,
                                                 Qt::Key_Return,
                                                 {ui::IDOK, ui::BN_CLICKED}},
                                         KeyCase{"EscapeOnACheckBox",
                                                 resources::IDD_SETUP,
                                                 resources::IDC_ACTIVATE_FIRST,
                                                 Qt::Key_Escape,
                                                 {ui::IDCANCEL, ui::BN_CLICKED}}),
                         [](const testing::TestParamInfo<KeyCase>& info) {
                             return info.param.name;
                         });

class MainKeysTest : public QtFixture {
protected:
    MainKeysTest() {
        main.Create();
        tabs = main.Item<ui::TabControl>(IDC_TAB);
        for (const char* text : {"Setup", "PowerPoint", "WMP"}) {
            // Inserting at the current count appends, so Setup is tab 0, PowerPoint 1 and WMP 2.
            // It must record no selection change, because the tests expect the command list to
            // start empty.
            tabs->InsertItem(tabs->GetItemCount(), text, 0);
        }
        // EXPECT and not ASSERT, because ASSERT returns from the function and cannot be used in a
        // constructor.
        EXPECT_TRUE(Activate(*host.WidgetOf(main)));
    }

    RecordingDialog main{resources::IDD_REMOTE, desktop};
    // Points at a control of main and is set once Create has made the controls.
    ui::TabControl* tabs = nullptr;
};

TEST_F(MainKeysTest, TabMovesTheFocusInTemplateOrderAndTheModelFollows) {
    host.WidgetOf(*main.GetDlgItem(resources::IDC_LINKKIND))->setFocus();
    // The hidden edit has to be skipped; it is missing from the order expected below.
    main.ShowDlgItem(resources::IDC_IPPORT, false);
    std::vector<int> order;
    for (int i = 0; i < 4; ++i) {
        // The focus widget is asked for anew each time, since every Tab moves it.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        // A lost focus enters the list as 0 and shows up in the comparison instead of being
        // dereferenced.
        order.push_back(desktop.GetFocus() != nullptr ? desktop.GetFocus()->GetDlgCtrlID() : 0);
    }
    EXPECT_EQ(order, (std::vector<int>{resources::IDC_COMPORT, resources::IDC_CONNECT, ui::IDOK,
                                       IDC_TAB}));
    // Qt delivers Shift+Tab as Key_Backtab, so the test sends that key. The focus is on IDC_TAB
    // after four steps, and one step back is IDOK.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(desktop.GetFocus(), main.GetDlgItem(ui::IDOK));
}

struct TabKey {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    int selected;  // from tab 0 of three
};

// Test names show the case's name, not its bytes.
void PrintTo(const TabKey& c, std::ostream* os) {
    *os << c.name;
}

class TabKeyTest : public MainKeysTest, public testing::WithParamInterface<TabKey> {};

// The focus is put in an edit and not on the tabs, so the keys have to work from elsewhere in the
// dialog.
TEST_P(TabKeyTest, SwitchesTabsThroughTheModel) {
    host.WidgetOf(*main.GetDlgItem(resources::IDC_COMPORT))->setFocus();
    QTest::keyClick(QApplication::focusWidget(), GetParam().key, GetParam().modifiers);
    EXPECT_EQ(tabs->GetCurSel(), GetParam().selected);
    // The bar is compared too, as the model and the visible tab could otherwise disagree.
    EXPECT_EQ(dynamic_cast<qt::QtTabWidget&>(*host.WidgetOf(*tabs)).Bar().currentIndex(),
              GetParam().selected);
    // One key must give one notification, even though both the widget and the model change their
    // selection.
    EXPECT_EQ(main.commands, (std::vector<Command>{{IDC_TAB, ui::TCN_SELCHANGE}}));
}

// Moving back wraps round: from tab 0 of three, (0 - 1 + 3) % 3 gives tab 2. Moving forward gives
// tab 1.
INSTANTIATE_TEST_SUITE_P(
    Keys, TabKeyTest,
    testing::Values(TabKey{"CtrlTab", Qt::Key_Tab, Qt::ControlModifier, 1},
                    TabKey{"CtrlShiftTabWraps", Qt::Key_Backtab,
                           Qt::ControlModifier | Qt::ShiftModifier, 2},
                    TabKey{"CtrlPageDown", Qt::Key_PageDown, Qt::ControlModifier, 1},
                    TabKey{"CtrlPageUpWraps", Qt::Key_PageUp, Qt::ControlModifier, 2}),
    [](const testing::TestParamInfo<TabKey>& info) { return info.param.name; });

TEST_F(MainKeysTest, TheCloseBoxAsksTheModelWhichCancels) {
    QWidget* window = host.WidgetOf(main);
    // close() has to become a request to the model, recorded as SC_CLOSE and then as a cancel
    // command. The widget must not hide itself, because whether the dialog ends is for the model
    // to decide.
    window->close();
    EXPECT_EQ(main.commands, (std::vector<Command>{{ui::IDCANCEL, ui::BN_CLICKED}}));
    EXPECT_EQ(main.sysCommands, (std::vector<ui::WPARAM>{ui::SC_CLOSE}));
    EXPECT_TRUE(window->isVisible()) << "the window went without the model deciding";
}

TEST_F(MainKeysTest, TheSystemMenuOffersTheModelsItems) {
    main.AppendSystemMenu(0, "");
    main.AppendSystemMenu(16, "&About Deskwand...");
    QStringList offered;
    // Set up before the event is sent, because the menu blocks inside sendEvent and only a timer
    // can act while it is open.
    QTimer::singleShot(50, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        // With no menu open the list stays empty and the checks below fail, rather than the test
        // crashing here.
        if (menu == nullptr) {
            return;
        }
        for (QAction* action : menu->actions()) {
            offered.push_back(action->text());
            if (action->text() == "&About Deskwand...") {
                // Only marks the entry; the Return key after the loop chooses it, once all the
                // texts have been collected.
                menu->setActiveAction(action);
            }
        }
        QTest::keyClick(menu, Qt::Key_Return);
    });
    QTimer::singleShot(3000, [] {
        if (QWidget* popup = QApplication::activePopupWidget()) {
            popup->close();  // never hang on a menu that did not answer
        }
    });
    QWidget* window = host.WidgetOf(main);
    // The event is built by hand and needs the same point twice, in the window's and in screen
    // coordinates.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            window->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(window, &event);

    EXPECT_TRUE(offered.contains("&Close"));
    EXPECT_TRUE(offered.contains("&About Deskwand..."));
    EXPECT_EQ(main.commands, std::vector<Command>{}) << "a menu command came as WM_COMMAND";
    // The id given to AppendSystemMenu has to come back unchanged, as a system command and not as
    // an ordinary one.
    EXPECT_EQ(main.sysCommands, (std::vector<ui::WPARAM>{16}));
}

}  // namespace
