/*
 * Connects a model screen to its full-screen widget in both directions. Keys, clicks and pixel
 * sizes from the widget's callbacks run on the model through UserAction, with Content as the state
 * to show again. Apply pushes title, body, shade, picture and note in one call, so one change kind
 * covers them all.
 */
#include "qt/QtScreenMirror.h"

namespace qt {

QtScreenMirror::QtScreenMirror(QtHost& host, ui::Screen& screen)
    : QtMirror(host, screen, new QtScreenWidget(), DialogUnits()), m_screen(screen) {
    QtScreenWidget* widget = ScreenWidget();
    widget->onKey = [this](int key) {
        UserAction([key](ui::Window& w) { static_cast<ui::Screen&>(w).OnKey(key); },
                   ui::Change::Content);
    };
    widget->onClick = [this] {
        UserAction([](ui::Window& w) { static_cast<ui::Screen&>(w).OnClick(); },
                   ui::Change::Content);
    };
    widget->onPixelSize = [this](int width, int height) {
        UserAction(
            [width, height](ui::Window& w) {
                static_cast<ui::Screen&>(w).SetPixelSize({width, height});
            },
            ui::Change::Content);
    };
}

// The widget is deleted later than the mirror, and its callbacks hold this mirror's address, so
// they are cleared here; a late key or resize then finds them empty.
QtScreenMirror::~QtScreenMirror() {
    if (QtScreenWidget* widget = ScreenWidget()) {
        widget->onKey = nullptr;
        widget->onClick = nullptr;
        widget->onPixelSize = nullptr;
    }
}

void QtScreenMirror::Apply(ui::Change change) {
    QtScreenWidget* widget = ScreenWidget();
    if (widget == nullptr) {
        return;
    }
    switch (change) {
        case ui::Change::Content:
            widget->SetContent(QString::fromStdString(m_screen.Title()),
                               QString::fromStdString(m_screen.Body()), m_screen.GetShade(),
                               m_screen.Picture(), QString::fromStdString(m_screen.Note()));
            break;
        case ui::Change::Activate:
            widget->raise();
            widget->activateWindow();
            break;
        default:
            QtMirror::Apply(change);
            break;
    }
}

// Showing also sets the widget's geometry, as ApplyGeometry does nothing for this mirror.
void QtScreenMirror::ApplyVisible() {
    if (QtScreenWidget* widget = ScreenWidget()) {
        if (m_screen.IsWindowVisible()) {
            widget->ShowOnPrimaryScreen();
        } else {
            widget->hide();
        }
    }
}

}  // namespace qt
