#include "qt/QtMirror.h"

#include <QSignalBlocker>

#include "qt/QtHost.h"

namespace qt {

QtMirror::QtMirror(QtHost& host, ui::Window& window, QWidget* widget, const DialogUnits& units)
    : QObject(nullptr), m_host(host), m_window(window), m_widget(widget), m_units(units) {}

QtMirror::~QtMirror() {
    if (QWidget* widget = m_widget.data()) {
        widget->hide();
        widget->deleteLater();
    }
}

void QtMirror::ApplyAll() {
    for (ui::Change change :
         {ui::Change::Text, ui::Change::Items, ui::Change::Selection, ui::Change::Checked,
          ui::Change::Content, ui::Change::Enabled, ui::Change::Geometry, ui::Change::ShowState,
          ui::Change::Visible, ui::Change::Font, ui::Change::Icon, ui::Change::Focus}) {
        Apply(change);
    }
}

void QtMirror::Apply(ui::Change change) {
    QWidget* widget = m_widget.data();
    if (widget == nullptr) {
        return;
    }
    switch (change) {
        case ui::Change::Visible:
            ApplyVisible();
            break;
        case ui::Change::Enabled:
            widget->setEnabled(m_window.IsWindowEnabled());
            break;
        case ui::Change::Geometry:
            ApplyGeometry();
            break;
        case ui::Change::Focus:
            ApplyFocus();
            break;
        case ui::Change::Redraw:
            // Painted from the loop, after the handler (and the frames it
            // wrote) has returned; a burst of requests paints once.
            widget->update();
            break;
        default:
            break;
    }
}

void QtMirror::ApplyGeometry() {
    if (QWidget* widget = m_widget.data()) {
        widget->setGeometry(m_units.ToPixels(m_window.GetWindowRect()));
    }
}

void QtMirror::ApplyVisible() {
    if (QWidget* widget = m_widget.data()) {
        widget->setVisible(m_window.IsWindowVisible());
        if (widget->isVisible() && m_window.HasFocus()) {
            ApplyFocus();
        }
    }
}

void QtMirror::ApplyFocus() {
    // A widget that is not on the screen (a page created hidden focusing its
    // first control) would take the focus from where the user is; a window
    // that has the focus when it is shown takes it then.
    QWidget* target = FocusWidget();
    if (target == nullptr || !m_window.HasFocus() || !target->isVisible()) {
        return;
    }
    if (target->hasFocus()) {
        // The model's focus goes on to the control, as the window's does.
        m_host.FocusMoved(target);
    } else {
        target->setFocus(Qt::OtherFocusReason);
    }
}

void QtMirror::UserAction(const std::function<void(ui::Window&)>& action, ui::Change resync) {
    // Copies, as this mirror may be gone when the action returns.
    QtHost& host = m_host;
    const ui::Window::Handle handle = m_window.GetHandle();
    action(m_window);
    host.Resync(handle, resync);
}

ui::ShowState QtMirror::ShowStateOf(Qt::WindowStates states) {
    return (states & Qt::WindowMinimized)   ? ui::ShowState::Minimized
           : (states & Qt::WindowMaximized) ? ui::ShowState::Maximized
                                            : ui::ShowState::Normal;
}

void QtMirror::ShowWithState(QWidget& widget, ui::ShowState state) {
    switch (state) {
        case ui::ShowState::Minimized:
            widget.showMinimized();
            break;
        case ui::ShowState::Maximized:
            widget.showMaximized();
            break;
        case ui::ShowState::Normal:
            if (widget.isFullScreen() || widget.isMinimized() || widget.isMaximized()) {
                widget.showNormal();
            } else {
                widget.show();
            }
            break;
    }
}

}  // namespace qt
