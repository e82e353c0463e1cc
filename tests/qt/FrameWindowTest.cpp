// The frame window on the screen: title and icon, hidden until shown, the
// user's resize reaching the model as WM_SIZE with its child following, the
// close box handed to the model, and full screen and back.
#include <QAccessible>
#include <QScreen>
#include <QTest>
#include <algorithm>
#include <memory>
#include <vector>

#include "qt/QtFixture.h"
#include "resources/ResourceIds.h"
#include "ui/Control.h"
#include "ui/Dialog.h"
#include "ui/FrameWindow.h"
#include "ui/Static.h"

namespace {

// A frame whose one child fills its client area, as a hosted control's view does.
class FilledFrame : public ui::FrameWindow {
public:
    // Records each message before deciding on it, so the list also holds those answered here.
    // Returning true ends the handling; everything else goes on to the base class.
    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override {
        messages.push_back(message.message);
        // The fixture creates the frame before the child, so a WM_SIZE that comes in between has
        // no child to move.
        if (message.message == ui::WM_SIZE && child.Exists()) {
            child.MoveWindow(GetClientRect());
        }
        // Keeps WM_CLOSE from the base class, whose own answer destroys the frame. Hidden this
        // way, the frame and its child stay alive and can be shown again.
        if (message.message == ui::WM_CLOSE && hideOnClose) {
            ShowWindow(ui::SW_HIDE);
            return true;
        }
        return ui::FrameWindow::OnMessage(message, result);
    }

    ui::Static child;
    bool hideOnClose = false;
    std::vector<std::uint32_t> messages;
};

class FrameWindowTest : public QtFixture {
protected:
    // The order matters: the frame must exist before its client area can size the child. The
    // widget is looked up once and used through hiding and showing; after a final close the test
    // asks the host again instead.
    FrameWindowTest() {
        frame.Create(desktop, "Deskwand - WMP", resources::IDR_MAINFRAME);
        const ui::Rect client = frame.GetClientRect();
        const resources::ControlTemplate view{
            1014, resources::ControlKind::Static, "view", 0, 0, client.Width(), client.Height()};
        frame.child.Create(frame, view);
        widget = host.WidgetOf(frame);
    }

    FilledFrame frame;
    QWidget* widget = nullptr;
};

TEST_F(FrameWindowTest, ATopLevelWindowWithTitleAndIconHiddenUntilShown) {
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isWindow());
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Deskwand - WMP"));
    EXPECT_FALSE(widget->windowIcon().isNull());
    EXPECT_FALSE(widget->isVisible());
    frame.ShowWindow(ui::SW_SHOW);
    EXPECT_TRUE(widget->isVisible());
    frame.ShowWindow(ui::SW_HIDE);
    EXPECT_FALSE(widget->isVisible());
}

TEST_F(FrameWindowTest, TheChildFillsTheClientAreaAfterTheUsersResize) {
    frame.ShowWindow(ui::SW_SHOW);
    QWidget* child = host.WidgetOf(frame.child);
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->parentWidget(), widget);
    // The sizes shrink and then grow, so a child that follows in one direction only is caught.
    for (const QSize size : {QSize(640, 400), QSize(200, 150), QSize(1024, 700)}) {
        widget->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(widget->size(), size);
        // Client coordinates start at 0,0, so the first size must give {0, 0, 640, 400}. The child
        // is compared with widget->rect(), the same area as Qt sees it.
        EXPECT_EQ(frame.GetClientRect(), (ui::Rect{0, 0, size.width(), size.height()}));
        EXPECT_EQ(child->geometry(), widget->rect()) << size.width() << "x" << size.height();
    }
    // The geometry alone would not show how the model learned of the resize; this shows that it
    // came as a message.
    EXPECT_NE(std::find(frame.messages.begin(), frame.messages.end(), ui::WM_SIZE),
              frame.messages.end());
}

TEST_F(FrameWindowTest, TheCloseBoxIsTheModelsToAnswer) {
    frame.hideOnClose = true;
    frame.ShowWindow(ui::SW_SHOW);
    // QWidget::close sends the same close event as the window's close box. With hideOnClose set,
    // the model answers by hiding, and the widget has to follow.
    widget->close();
    QCoreApplication::processEvents();
    EXPECT_TRUE(frame.Exists());
    EXPECT_FALSE(frame.IsWindowVisible());
    EXPECT_FALSE(widget->isVisible());
    // Shown again, it is the same window with its child.
    frame.ShowWindow(ui::SW_SHOW);
    EXPECT_TRUE(widget->isVisible());
    // The same pointer as before, so the host kept the widget and did not build a new one.
    EXPECT_EQ(host.WidgetOf(frame), widget);

    // Without an answer of its own, a frame closes for good.
    frame.hideOnClose = false;
    // WM_CLOSE now falls through to ui::FrameWindow: the frame stops existing and the host no
    // longer knows a widget for it.
    widget->close();
    EXPECT_FALSE(frame.Exists());
    EXPECT_EQ(host.WidgetOf(frame), nullptr);
}

TEST_F(FrameWindowTest, TheWindowSystemsShowStatesReachTheModel) {
    frame.ShowWindow(ui::SW_SHOW);
    // Minimised from the Qt side, so the state has to travel from the widget to the model. Were
    // the model still at Normal, the restore below would be no change to it.
    widget->showMinimized();
    QCoreApplication::processEvents();
    EXPECT_EQ(frame.GetShowState(), ui::ShowState::Minimized);
    // So that showing it again from the model is a change the widget follows.
    frame.ShowWindow(ui::SW_RESTORE);
    EXPECT_FALSE(widget->isMinimized());
    EXPECT_EQ(frame.GetShowState(), ui::ShowState::Normal);
}

TEST_F(FrameWindowTest, FullScreenAndBack) {
    frame.ShowWindow(ui::SW_SHOW);
    // Taken from the widget as shown, so the way back is compared with the size it really had.
    const QSize normal = widget->size();
    frame.SetFullScreen(true);
    EXPECT_TRUE(widget->windowState().testFlag(Qt::WindowFullScreen));
    // Full screen covers the screen's whole geometry, including the parts that availableGeometry
    // leaves out.
    EXPECT_EQ(widget->geometry(), widget->screen()->geometry());
    // The model's rectangle is checked besides the widget's, because the contents are laid out
    // from the model. Only its size is compared, not its position.
    const ui::Rect model = frame.GetWindowRect();
    EXPECT_EQ(QSize(model.Width(), model.Height()), widget->screen()->size())
        << "the window's contents are laid out for the whole screen";
    frame.SetFullScreen(false);
    EXPECT_FALSE(widget->windowState().testFlag(Qt::WindowFullScreen));
    EXPECT_EQ(widget->size(), normal);
    // Set while hidden, it applies when the window is shown.
    frame.ShowWindow(ui::SW_HIDE);
    // No widget is on the screen at this point, so the state must be remembered and applied by the
    // next ShowWindow.
    frame.SetFullScreen(true);
    frame.ShowWindow(ui::SW_SHOW);
    EXPECT_TRUE(widget->windowState().testFlag(Qt::WindowFullScreen));
}

TEST_F(FrameWindowTest, MaximisedAndBack) {
    frame.ShowWindow(ui::SW_SHOW);
    const QSize normal = widget->size();
    frame.ShowWindow(ui::SW_MAXIMIZE);
    EXPECT_TRUE(widget->windowState().testFlag(Qt::WindowMaximized));
    // Unlike full screen, a maximised window takes only the available area and leaves panels and
    // docks uncovered.
    EXPECT_EQ(widget->geometry(), widget->screen()->availableGeometry());
    frame.ShowWindow(ui::SW_RESTORE);
    EXPECT_FALSE(widget->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(widget->size(), normal);
}

TEST_F(FrameWindowTest, OpensWhollyOnTheMainWindowsScreenHoweverLargeItWasMade) {
    ui::Dialog mainWindow(resources::IDD_REMOTE, desktop);
    ASSERT_TRUE(mainWindow.Create());
    mainWindow.ShowWindow(ui::SW_SHOW);
    // The main window is shown first, so that it has a screen whose free area can be measured.
    const QRect area = host.WidgetOf(mainWindow)->screen()->availableGeometry();
    // 400 pixels wider and 300 higher than the free area, so on a screen of any size the frame
    // cannot fit unless it is made smaller.
    frame.MoveWindow({0, 0, area.width() + 400, area.height() + 300});
    frame.ShowWindow(ui::SW_SHOW);
    // frameGeometry counts the title bar and borders too, so a window whose contents fit but whose
    // title bar lies outside still fails.
    EXPECT_TRUE(area.contains(widget->frameGeometry()))
        << area.width() << "x" << area.height() << " min " << widget->minimumWidth() << "x"
        << widget->minimumHeight() << " at " << widget->frameGeometry().x() << ","
        << widget->frameGeometry().y() << " " << widget->frameGeometry().width() << "x"
        << widget->frameGeometry().height();
}

TEST_F(FrameWindowTest, TheTitleReachesAssistiveToolsWhileMinimised) {
    ui::Dialog mainWindow(resources::IDD_REMOTE, desktop);
    ASSERT_TRUE(mainWindow.Create());
    mainWindow.ShowWindow(ui::SW_SHOW);
    // Both windows are minimised before their titles change, since the update made in that state
    // is the one under test.
    mainWindow.ShowWindow(ui::SW_MINIMIZE);
    frame.ShowWindow(ui::SW_MINIMIZE);
    mainWindow.SetWindowText("Deskwand - handheld left");
    frame.SetWindowText("Deskwand - Jukebox");
    const std::pair<QWidget*, QString> cases[] = {
        {host.WidgetOf(mainWindow), QStringLiteral("Deskwand - handheld left")},
        {widget, QStringLiteral("Deskwand - Jukebox")},
    };
    for (const auto& [window, title] : cases) {
        // Without this the title check could pass on a window that was never minimised, and would
        // say nothing about the case.
        ASSERT_TRUE(window->isMinimized()) << title.toStdString();
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(window);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), title);
    }
}

}  // namespace
