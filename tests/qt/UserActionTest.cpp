// What the user does to the widgets reaches the dialog's message map as the
// control's command or notification, and the model's state follows; what
// the program does to the model shows in the widgets without coming back as
// a user's action.
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <string>
#include <vector>

#include "qt/QtFixture.h"
#include "qt/QtTabWidget.h"
#include "resources/ResourceIds.h"
#include "ui/Dialog.h"
#include "ui/MessageMap.h"

namespace {

using resources::IDC_COMPORT;
using resources::IDC_CONNECT;
using resources::IDC_LINKKIND;
using resources::IDC_TAB;

// A dialog with a message map of the main window's and the Setup page's
// controls; each handler notes its name.
class MappedDialog : public ui::Dialog {
public:
    using ui::Dialog::Dialog;

    // The map gets the message first, and the base class sees it only if no entry took it. Without
    // that fallback, messages the map does not list would lose their normal handling.
    bool OnMessage(const ui::Message& m, ui::LRESULT& result) override {
        return ui::DispatchMessageMap<MappedDialog>(kMap, *this, m, result) ||
               ui::Dialog::OnMessage(m, result);
    }

    // Holds the handlers' names in call order. Tests compare the whole list, so a second or an
    // unexpected call fails as surely as a missing one.
    std::vector<std::string> calls;

private:
    void OnConnect() { calls.push_back("OnConnect"); }
    void OnLinkKind() { calls.push_back("OnLinkKind"); }
    void OnPortEdit() { calls.push_back("OnPortEdit"); }
    void OnTab() { calls.push_back("OnTab"); }
    void OnIgnoreDisconnect() { calls.push_back("OnIgnoreDisconnect"); }

    using Entry = ui::MessageEntry<MappedDialog>;
    // Entries without a code are those of the button and the check box, whose plain click is the
    // command. The list and the edit name the one notification they react to, and the tab control
    // reports through a notify entry instead of a command.
    static constexpr std::array<Entry, 5> kMap = {
        Entry::OnCommand(IDC_CONNECT, &MappedDialog::OnConnect),
        Entry::OnCommand(IDC_LINKKIND, &MappedDialog::OnLinkKind, ui::CBN_SELCHANGE),
        Entry::OnCommand(IDC_COMPORT, &MappedDialog::OnPortEdit, ui::EN_CHANGE),
        Entry::OnNotify(IDC_TAB, ui::TCN_SELCHANGE, &MappedDialog::OnTab),
        Entry::OnCommand(resources::IDC_IGNOREDISCONNECT, &MappedDialog::OnIgnoreDisconnect),
    };
};

class UserActionTest : public QtFixture {
protected:
    UserActionTest() {
        main.Create();
        // ASSERT macros cannot be used in a constructor, so a window that does not become active
        // is noted as a failure and the test goes on. The tests that type need the active window
        // for keyboard focus.
        EXPECT_TRUE(Activate(*host.WidgetOf(main)));
    }

    template <class W>
    W& WidgetOf(int id) {
        // The id must belong to a control of the main dialog whose widget is a W; anything else is
        // reported with the control's id.
        W* widget = qobject_cast<W*>(host.WidgetOf(*main.GetDlgItem(id)));
        EXPECT_NE(widget, nullptr) << "control " << id;
        return *widget;
    }

    using Calls = std::vector<std::string>;
    // Declared in the derived fixture, so it is destroyed before the desktop, host and loop of the
    // base class that it runs on.
    MappedDialog main{resources::IDD_REMOTE, desktop};
};

TEST_F(UserActionTest, AClickReachesTheButtonsHandler) {
    QTest::mouseClick(&WidgetOf<QPushButton>(IDC_CONNECT), Qt::LeftButton);
    EXPECT_EQ(main.calls, Calls{"OnConnect"});
}

TEST_F(UserActionTest, TypingChangesTheModelsTextAndNotifiesEachChange) {
    QLineEdit& edit = WidgetOf<QLineEdit>(IDC_COMPORT);
    edit.setFocus();
    QTest::keyClicks(&edit, "ttyS1");
    EXPECT_EQ(main.GetDlgItemText(IDC_COMPORT), "ttyS1");
    // Five characters typed must give five notifications, one for each keystroke and not one for
    // the finished text.
    EXPECT_EQ(main.calls, Calls(5, "OnPortEdit"));
}

TEST_F(UserActionTest, AListSelectionReachesTheListsHandler) {
    QComboBox& combo = WidgetOf<QComboBox>(IDC_LINKKIND);
    // Gives the Down key a place to start from, so the selection moves from 0 to 1. The list of
    // calls below holds a single entry, so this selection by the program must not be reported.
    main.Item<ui::ComboBox>(IDC_LINKKIND)->SetCurSel(0);
    combo.setFocus();
    QTest::keyClick(&combo, Qt::Key_Down);
    EXPECT_EQ(main.Item<ui::ComboBox>(IDC_LINKKIND)->GetCurSel(), 1);
    EXPECT_EQ(main.calls, Calls{"OnLinkKind"});
}

TEST_F(UserActionTest, ATabClickReachesTheTabControlsNotification) {
    auto* tabs = main.Item<ui::TabControl>(IDC_TAB);
    tabs->InsertItem(0, "Setup", resources::IDD_SETUP);
    tabs->InsertItem(1, "WMP", resources::IDD_MEDIAPLAYER);
    // The cast to a reference throws if the widget is of another class, so no null check is
    // needed.
    auto& widget = dynamic_cast<qt::QtTabWidget&>(*host.WidgetOf(*tabs));
    ASSERT_EQ(widget.Bar().count(), 2);
    EXPECT_EQ(widget.Bar().tabText(1), "WMP");

    // The position is in the tab bar's own coordinates, which is why the bar and not the whole tab
    // widget receives the click. Inserting the two tabs must not have notified, since one OnTab is
    // expected in all.
    QTest::mouseClick(&widget.Bar(), Qt::LeftButton, {}, widget.Bar().tabRect(1).center());
    EXPECT_EQ(tabs->GetCurSel(), 1);
    EXPECT_EQ(main.calls, Calls{"OnTab"});
}

TEST_F(UserActionTest, ACheckBoxToggleReachesItsHandlerAndTheModel) {
    MappedDialog page(resources::IDD_SETUP, &main);
    // The page belongs to the main dialog but is created in the tab control. That gives its
    // command two places to go astray, so the calls of both dialogs are checked at the end.
    ASSERT_TRUE(page.Create(main.GetDlgItem(IDC_TAB)));
    page.MoveWindow({3, 15, 220, 107});
    page.ShowWindow(ui::SW_SHOW);
    auto* box =
        qobject_cast<QCheckBox*>(host.WidgetOf(*page.GetDlgItem(resources::IDC_IGNOREDISCONNECT)));
    ASSERT_NE(box, nullptr);

    // Clicks near the left edge, where the box itself is. The middle of a wide check box can lie
    // beyond its text, where a click may not count.
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(6, box->height() / 2));
    EXPECT_TRUE(page.IsDlgButtonChecked(resources::IDC_IGNOREDISCONNECT));
    EXPECT_TRUE(box->isChecked());
    EXPECT_EQ(page.calls, Calls{"OnIgnoreDisconnect"});
    EXPECT_TRUE(main.calls.empty()) << "the page's command reached the main window";
}

TEST_F(UserActionTest, SpaceOnAButtonClicksIt) {
    QPushButton& button = WidgetOf<QPushButton>(IDC_CONNECT);
    button.setFocus();
    // keyClick sends press and release, and together they must count as one click.
    QTest::keyClick(&button, Qt::Key_Space);
    EXPECT_EQ(main.calls, Calls{"OnConnect"});
}

TEST_F(UserActionTest, TheProgramsChangesShowWithoutComingBackAsActions) {
    auto* combo = main.Item<ui::ComboBox>(IDC_LINKKIND);
    auto* tabs = main.Item<ui::TabControl>(IDC_TAB);
    combo->SetCurSel(1);
    main.SetDlgItemText(IDC_COMPORT, "Café 5");
    tabs->InsertItem(0, "Setup", 129);
    tabs->InsertItem(1, "PowerPoint", 130);
    tabs->SetCurSel(1);
    // Removing tab 0 moves PowerPoint from index 1 to 0. It was the current tab and has to stay
    // so, which is why the bar must report index 0 below.
    tabs->DeleteItem(0);
    main.SetDlgItemText(IDC_CONNECT, "Busy");

    EXPECT_EQ(WidgetOf<QComboBox>(IDC_LINKKIND).currentIndex(), 1);
    EXPECT_EQ(WidgetOf<QLineEdit>(IDC_COMPORT).text(), QString::fromUtf8("Café 5"));
    EXPECT_EQ(WidgetOf<QPushButton>(IDC_CONNECT).text(), "Busy");
    auto& bar = dynamic_cast<qt::QtTabWidget&>(*host.WidgetOf(*tabs)).Bar();
    ASSERT_EQ(bar.count(), 1);
    EXPECT_EQ(bar.tabText(0), "PowerPoint");
    EXPECT_EQ(bar.currentIndex(), 0);
    // All the changes above went through the model, and three of the touched controls have
    // handlers that a user's change would call.
    EXPECT_TRUE(main.calls.empty());
}

TEST_F(UserActionTest, AControlTheModelDisablesTakesNoClicks) {
    main.EnableDlgItem(IDC_CONNECT, false);
    QPushButton& button = WidgetOf<QPushButton>(IDC_CONNECT);
    EXPECT_FALSE(button.isEnabled());
    QTest::mouseClick(&button, Qt::LeftButton);
    // Hidden only after the click, so that it was the disabled state that kept the click from the
    // handler.
    main.ShowDlgItem(IDC_CONNECT, false);
    EXPECT_FALSE(button.isVisible());
    EXPECT_TRUE(main.calls.empty());
}

}  // namespace
