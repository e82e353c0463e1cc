// The widgets follow the model: geometry, show states, focus, list redraw,
// pages inside the tab control, a popup that takes no keyboard, and the end
// of a window.
#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include "qt/DialogUnits.h"
#include "qt/QtFixture.h"
#include "qt/QtTabWidget.h"
#include "resources/ResourceIds.h"
#include "ui/Dialog.h"

namespace {

using resources::IDC_TAB;

// Changes a model dialog and reads the matching widgets straight after, and in places acts on the
// widget and reads the model. Widget() leads from a control id to its widget, and Units() turns
// the model's rectangles into the pixels expected. Tests that depend on focus activate the main
// window first. Those that check the end of a window push the deferred deletions through
// themselves, since Qt leaves them to the event loop.
class MirrorTest : public QtFixture {
protected:
    MirrorTest() { main.Create(); }

    // Dereferences the control unchecked, so the id must be one that IDD_REMOTE contains.
    QWidget* Widget(int id) { return host.WidgetOf(*main.GetDlgItem(id)); }
    // Derived from the main widget's own font, so the expected pixels hold with whatever font the
    // test machine uses.
    qt::DialogUnits Units() { return qt::DialogUnits::FromFont(host.WidgetOf(main)->font()); }

    ui::Dialog main{resources::IDD_REMOTE, desktop};
};

TEST_F(MirrorTest, APageIsPlacedInsideTheTabControlByItsRect) {
    // The cast gives the null pointer the type of a parent window; the actual parent, the tab
    // control, comes with Create.
    ui::Dialog page(resources::IDD_POWERPOINT, static_cast<ui::Window*>(nullptr));
    ASSERT_TRUE(page.Create(main.GetDlgItem(IDC_TAB)));
    QWidget* pageWidget = host.WidgetOf(page);
    ASSERT_NE(pageWidget, nullptr);
    EXPECT_EQ(pageWidget->parentWidget(), Widget(IDC_TAB));
    // isVisibleTo asks whether the page would show if main did, so the answer does not depend on
    // main being on screen.
    EXPECT_FALSE(pageWidget->isVisibleTo(host.WidgetOf(main))) << "pages are made hidden";

    const ui::Rect rect{3, 15, 220, 107};
    page.MoveWindow(rect);
    page.ShowWindow(ui::SW_SHOW);
    // A child's geometry is relative to its parent widget, so the rectangle is compared without an
    // offset for the tab control's own place.
    EXPECT_EQ(pageWidget->geometry(), Units().ToPixels(rect));
    EXPECT_TRUE(pageWidget->isVisibleTo(host.WidgetOf(main)));
    QWidget* start = host.WidgetOf(*page.GetDlgItem(resources::IDC_START));
    EXPECT_EQ(start->parentWidget(), pageWidget);
    EXPECT_EQ(start->geometry(), Units().ToPixels({0, 50, 50, 74}));
}

TEST_F(MirrorTest, MovedAndHiddenControlsFollow) {
    main.GetDlgItem(resources::IDC_CONNECT)->MoveWindow({10, 30, 60, 44});
    EXPECT_EQ(Widget(resources::IDC_CONNECT)->geometry(), Units().ToPixels({10, 30, 60, 44}));
    main.ShowDlgItem(resources::IDC_IPPORT, false);
    EXPECT_FALSE(Widget(resources::IDC_IPPORT)->isVisibleTo(host.WidgetOf(main)));
    main.ShowDlgItem(resources::IDC_IPPORT, true);
    EXPECT_TRUE(Widget(resources::IDC_IPPORT)->isVisibleTo(host.WidgetOf(main)));
}

TEST_F(MirrorTest, ListEntriesWaitForRedraw) {
    auto* combo = main.Item<ui::ComboBox>(resources::IDC_LINKKIND);
    auto* widget = qobject_cast<QComboBox*>(Widget(resources::IDC_LINKKIND));
    combo->SetRedraw(false);
    combo->ResetContent();
    combo->AddString("Mix");
    combo->SetCurSel(0);
    EXPECT_EQ(widget->count(), 3) << "entries showed while redraw was off";
    combo->SetRedraw(true);
    ASSERT_EQ(widget->count(), 1);
    EXPECT_EQ(widget->itemText(0), "Mix");
    EXPECT_EQ(widget->currentIndex(), 0);
}

TEST_F(MirrorTest, ModelFocusMovesTheWidgetFocusAndBack) {
    ASSERT_TRUE(Activate(*host.WidgetOf(main)));
    main.GetDlgItem(resources::IDC_COMPORT)->SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), Widget(resources::IDC_COMPORT));
    // The other direction: focus moved by Qt has to be reported to the model.
    Widget(ui::IDOK)->setFocus();
    EXPECT_EQ(desktop.GetFocus(), main.GetDlgItem(ui::IDOK));
    main.GetDlgItem(IDC_TAB)->SetFocus();
    // The keyboard focus sits on the bar inside the tab widget, while the model names the tab
    // control as a whole.
    EXPECT_EQ(QApplication::focusWidget(), &dynamic_cast<qt::QtTabWidget&>(*Widget(IDC_TAB)).Bar());
    EXPECT_EQ(desktop.GetFocus(), main.GetDlgItem(IDC_TAB));
}

TEST_F(MirrorTest, ShowStatesOfATopLevelDialog) {
    QWidget* window = host.WidgetOf(main);
    main.ShowWindow(ui::SW_MINIMIZE);
    EXPECT_TRUE(window->isMinimized());
    main.ShowWindow(ui::SW_RESTORE);
    EXPECT_FALSE(window->isMinimized());
    EXPECT_TRUE(window->isVisible());

    // The user minimises it; a later restore by the program must still act.
    window->showMinimized();
    // The model has to learn of a change made on the widget, or the restore below would start from
    // an outdated state.
    EXPECT_EQ(main.GetShowState(), ui::ShowState::Minimized);
    main.ShowWindow(ui::SW_RESTORE);
    EXPECT_FALSE(window->isMinimized());

    main.ShowWindow(ui::SW_HIDE);
    EXPECT_FALSE(window->isVisible());
}

TEST_F(MirrorTest, TheMainWindowIsAFixedSizeWindowWithoutMaximiseBox) {
    QWidget* window = host.WidgetOf(main);
    EXPECT_TRUE(window->isWindow());
    // Equal minimum and maximum sizes are what make a Qt window impossible to resize.
    EXPECT_EQ(window->minimumSize(), window->maximumSize());
    EXPECT_FALSE(window->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_TRUE(window->windowFlags().testFlag(Qt::WindowCloseButtonHint));
}

TEST_F(MirrorTest, AModalDialogBelongsToItsOwnerAndEndsThroughTheCloseBox) {
    ui::Dialog keyMap(resources::IDD_KEYMAP, &main);
    // A QPointer turns null when its widget is deleted, which is how the end of the widget is seen
    // below.
    QPointer<QWidget> shown;
    // Queued before DoModal, which blocks; the timer fires within the dialog's own loop.
    QTimer::singleShot(0, [&] {
        shown = host.WidgetOf(keyMap);
        if (shown) {
            shown->close();
        }
    });
    // The odd result differs from IDCANCEL, so a dialog ended by this timer fails the check on the
    // next line.
    QTimer::singleShot(5000, [&] { keyMap.EndDialog(-99); });  // never hang
    EXPECT_EQ(keyMap.DoModal(), ui::IDCANCEL);
    ASSERT_FALSE(shown.isNull());
    EXPECT_EQ(shown->parentWidget(), host.WidgetOf(main));
    EXPECT_EQ(shown->windowModality(), Qt::WindowModal);
    EXPECT_FALSE(shown->isVisible());
    // deleteLater leaves its work to the event loop, which is not running here, so these events
    // are sent by name. Until then the widget can still be inspected.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(shown.isNull()) << "the ended dialog's widget stayed";
    EXPECT_EQ(host.WidgetOf(keyMap), nullptr);
}

TEST_F(MirrorTest, APopupThatOnlyTellsLeavesTheKeyboardWhereItIs) {
    // Shown over the active window, painted at once as a slow operation
    // does, and then hidden or destroyed.
    for (const bool destroyed : {false, true}) {
        const char* name = destroyed ? "destroyed" : "hidden";
        ASSERT_TRUE(Activate(*host.WidgetOf(main))) << name;
        Widget(resources::IDC_CONNECT)->setFocus();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_EQ(focus, Widget(resources::IDC_CONNECT)) << name;
        // Focus that left and came back would look right at the end, so the moves themselves are
        // counted.
        int moves = 0;
        const QMetaObject::Connection counting = QObject::connect(
            qApp, &QApplication::focusChanged, [&moves](QWidget*, QWidget*) { ++moves; });
        {
            // The popup lives in its own block: in the "destroyed" round it is still visible when
            // its destructor runs, in the other it has been hidden before.
            ui::Dialog popup(resources::IDD_WAIT, &main);
            ASSERT_TRUE(popup.Create()) << name;
            host.FlushPaint();
            EXPECT_TRUE(host.WidgetOf(popup)->isVisible()) << name;
            EXPECT_EQ(QApplication::focusWidget(), focus) << name << ": taken on show";
            if (!destroyed) {
                popup.ShowWindow(ui::SW_HIDE);
                host.FlushPaint();
                EXPECT_EQ(QApplication::focusWidget(), focus) << name << ": moved on hide";
            }
        }
        // The widget's deletion is carried out while the counter is still connected, since it too
        // could move the focus.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // The lambda refers to moves, so the connection has to end before that variable does.
        QObject::disconnect(counting);
        EXPECT_EQ(QApplication::focusWidget(), focus) << name;
        EXPECT_EQ(QApplication::activeWindow(), host.WidgetOf(main)) << name;
        EXPECT_EQ(desktop.GetFocus(), main.GetDlgItem(resources::IDC_CONNECT)) << name;
        EXPECT_EQ(moves, 0) << name << ": the focus went away and back";
    }
}

TEST_F(MirrorTest, RedrawAndActivateAreHarmlessOnHiddenWindows) {
    // Neither call below may bring a hidden window back into view.
    main.ShowWindow(ui::SW_HIDE);
    main.RedrawWindow();
    main.BringWindowToTop();
    EXPECT_FALSE(host.WidgetOf(main)->isVisible());
}

}  // namespace
