/*
 * Sees key presses in the whole application before the widgets do and gives some of them to the
 * model instead. The event filter finds the top-level dialog a key belongs to, Dispatch tries the
 * special keys in turn, and HandleKey lets nested loops end once a key was taken. A true result
 * eats the event; false leaves it to the widget.
 */
#include "qt/QtKeyboard.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

#include "qt/QtDialogMirror.h"
#include "qt/QtHost.h"
#include "ui/TabControl.h"

namespace qt {

namespace {

// Searches depth first, so a tab control nested in an earlier child wins over a later direct
// child.
ui::TabControl* FindTabControl(const ui::Window& window) {
    for (ui::Window* child : window.Children()) {
        if (auto* tabs = dynamic_cast<ui::TabControl*>(child)) {
            return tabs;
        }
        if (ui::TabControl* inner = FindTabControl(*child)) {
            return inner;
        }
    }
    return nullptr;
}

}  // namespace

QtKeyboard::QtKeyboard(QtHost& host) : m_host(host) {
    qApp->installEventFilter(this);
}

QtKeyboard::~QtKeyboard() {
    qApp->removeEventFilter(this);
}

int QtKeyboard::NextTab(const QKeyEvent& key, int current, int count) {
    if (count <= 0 || (key.modifiers() & Qt::ControlModifier) == 0 ||
        (key.modifiers() & Qt::AltModifier) != 0) {
        return -1;
    }
    const bool shift = (key.modifiers() & Qt::ShiftModifier) != 0;
    int step = 0;
    switch (key.key()) {
        case Qt::Key_Tab:
            step = shift ? -1 : 1;
            break;
        case Qt::Key_Backtab:
            step = -1;
            break;
        case Qt::Key_PageDown:
            step = shift ? 0 : 1;
            break;
        case Qt::Key_PageUp:
            step = shift ? 0 : -1;
            break;
        default:
            break;
    }
    if (step == 0) {
        return -1;
    }
    const int from = current < 0 ? 0 : current;
    // Adding count before the second remainder wraps a negative step: of 3 tabs, going back from 0
    // gives (-1 + 3) % 3 = 2.
    return ((from + step) % count + count) % count;
}

bool QtKeyboard::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType()) {
        return false;
    }
    QWidget* top = static_cast<QWidget*>(watched)->window();
    auto* mirror = dynamic_cast<QtDialogMirror*>(m_host.MirrorOf(m_host.WindowAt(top)));
    // A frame, message box or file dialog yields no dialog mirror, so its keys pass on to Qt.
    if (mirror == nullptr || !mirror->IsTopLevel() || mirror->Widget() != top) {
        return false;
    }
    return HandleKey(*mirror, *static_cast<QKeyEvent*>(event));
}

bool QtKeyboard::HandleKey(QtDialogMirror& top, const QKeyEvent& key) {
    // The key may close the dialog, so top must not be used after this call.
    const bool handled = Dispatch(top, key);
    if (handled) {
        m_host.UserActed();
    }
    return handled;
}

bool QtKeyboard::Dispatch(QtDialogMirror& top, const QKeyEvent& key) {
    ui::Dialog& dialog = top.GetDialog();
    // Enter on the keypad carries this modifier and would otherwise fail the test for no
    // modifiers.
    const Qt::KeyboardModifiers modifiers = key.modifiers() & ~Qt::KeypadModifier;
    if ((key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter) &&
        modifiers == Qt::NoModifier) {
        dialog.PressEnter();
        return true;
    }
    if (key.key() == Qt::Key_Escape && modifiers == Qt::NoModifier) {
        dialog.PressEscape();
        return true;
    }
    if (key.key() == Qt::Key_Space && modifiers == Qt::AltModifier) {
        top.ShowSystemMenu(top.Widget()->mapToGlobal(QPoint(0, 0)));
        return true;
    }
    if (ui::TabControl* tabs = FindTabControl(dialog)) {
        const int next = NextTab(key, tabs->GetCurSel(), tabs->GetItemCount());
        if (next >= 0) {
            // Selecting a tab may run handlers that destroy the control, so a handle is taken
            // beforehand.
            const ui::Window::Handle handle = tabs->GetHandle();
            tabs->SelectFromUser(next);
            m_host.Resync(handle, ui::Change::Selection);
            return true;
        }
    }
    return false;
}

}  // namespace qt
