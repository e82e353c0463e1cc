#include "qt/QtDialogMirror.h"
#include "qt/ScreenFit.h"

#include <QApplication>
#include <QMenu>
#include <QScreen>

#include "qt/QtHost.h"

namespace qt {

namespace {

namespace ds = resources::ds;

Qt::WindowFlags TopLevelFlags(std::uint32_t style) {
    // Shown in the task bar as a window of its own, or as a dialog of its owner.
    Qt::WindowFlags flags = (style & ds::AppWindow) != 0 ? Qt::Window : Qt::Dialog;
    flags |= Qt::CustomizeWindowHint;
    if ((style & ds::Caption) != 0) {
        flags |= Qt::WindowTitleHint;
    } else {
        flags |= Qt::FramelessWindowHint;
    }
    if ((style & ds::SysMenu) != 0) {
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    }
    if ((style & ds::MinimizeBox) != 0) {
        flags |= Qt::WindowMinimizeButtonHint;
    }
    return flags;
}

std::uint32_t TemplateStyle(const ui::Dialog& dialog) {
    return dialog.Template() != nullptr ? dialog.Template()->style : 0;
}

// A modeless popup of another window without a caption (the wait popup)
// only tells: the keyboard stays where the user has it. Hints alone do not
// keep it there, as some platforms (offscreen) activate every window shown
// but a tool tip; a tool tip window is activated by none, and it looks the
// same as a dialog without a caption.
bool OnlyTells(const ui::Dialog& dialog, QWidget* owner) {
    return owner != nullptr && !dialog.IsModal() && (TemplateStyle(dialog) & ds::Caption) == 0;
}

QtDialogWidget* MakeDialogWidget(const ui::Dialog& dialog, QWidget* parent, QWidget* owner) {
    if (parent != nullptr) {
        return new QtDialogWidget(parent);
    }
    Qt::WindowFlags flags = TopLevelFlags(TemplateStyle(dialog));
    if (!OnlyTells(dialog, owner)) {
        return new QtDialogWidget(owner, flags);
    }
    flags &= ~Qt::WindowFlags(Qt::WindowType_Mask);
    flags |= Qt::ToolTip | Qt::WindowDoesNotAcceptFocus;
    auto* widget = new QtDialogWidget(owner, flags);
    widget->setAttribute(Qt::WA_ShowWithoutActivating);
    return widget;
}

}  // namespace

QtDialogMirror::QtDialogMirror(QtHost& host, ui::Dialog& dialog, QWidget* parent, QWidget* owner,
                               const DialogUnits& parentUnits)
    : QtMirror(host, dialog, MakeDialogWidget(dialog, parent, owner), parentUnits),
      m_dialog(dialog),
      m_topLevel(parent == nullptr) {
    QtDialogWidget* widget = DialogWidget();
    if (const resources::DialogTemplate* t = dialog.Template()) {
        widget->setFont(DialogUnits::DialogFont(*t));
    }
    m_ownUnits = DialogUnits::FromFont(widget->font());
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        QWidget* own = Widget();
        if (own != nullptr && now != nullptr && own->isAncestorOf(now)) {
            m_lastFocus = now;
        }
    });
    if (!m_topLevel) {
        return;
    }
    const std::uint32_t style = TemplateStyle(dialog);
    widget->SetOwnBorder((style & ds::Caption) == 0 && (style & ds::SizingBorder) != 0);
    if (dialog.IsModal() && owner != nullptr) {
        widget->setWindowModality(Qt::WindowModal);
    }
    widget->setWindowIcon(QApplication::windowIcon());
    widget->onClose = [this] {
        UserAction([](ui::Window& w) { static_cast<ui::Dialog&>(w).SysCommand(ui::SC_CLOSE); },
                   ui::Change::Visible);
    };
    widget->onWindowState = [this](Qt::WindowStates states) {
        m_dialog.SetShowStateFromHost(ShowStateOf(states));
    };
    widget->onSystemMenu = [this](QPoint pos) { ShowSystemMenu(pos); };
}

QtDialogMirror::~QtDialogMirror() {
    if (QtDialogWidget* widget = DialogWidget()) {
        widget->onClose = nullptr;
        widget->onWindowState = nullptr;
        widget->onSystemMenu = nullptr;
    }
}

void QtDialogMirror::Apply(ui::Change change) {
    QtDialogWidget* widget = DialogWidget();
    if (widget == nullptr) {
        return;
    }
    switch (change) {
        case ui::Change::Text:
            if (m_topLevel) {
                const QString title = QString::fromStdString(m_dialog.GetWindowText());
                widget->setWindowTitle(title);
                // Assistive tools read a minimised window's name from its
                // icon text.
                widget->setWindowIconText(title);
            }
            break;
        case ui::Change::ShowState:
            ApplyVisible();
            break;
        case ui::Change::Activate:
            if (m_topLevel && widget->isVisible()) {
                widget->raise();
                widget->activateWindow();
            }
            break;
        default:
            QtMirror::Apply(change);
            break;
    }
}

QWidget* QtDialogMirror::FocusWidget() const {
    // As a dialog that gets the focus hands it to the control that had it
    // last, so that a page hidden and shown again (a tab inserted) keeps the
    // user's place; else to its first control.
    QWidget* widget = Widget();
    if (widget == nullptr) {
        return nullptr;
    }
    if (QWidget* focus = QApplication::focusWidget();
        focus != nullptr && widget->isAncestorOf(focus)) {
        return focus;
    }
    if (QWidget* last = m_lastFocus.data(); last != nullptr && widget->isAncestorOf(last) &&
                                            last->isVisibleTo(widget) && last->isEnabled()) {
        return last;
    }
    if (QtMirror* first = m_host.MirrorOf(m_dialog.FirstControl())) {
        return first->FocusWidget();
    }
    return widget;
}

void QtDialogMirror::ApplyGeometry() {
    if (!m_topLevel) {
        QtMirror::ApplyGeometry();
        return;
    }
    const ui::Rect rect = m_dialog.GetWindowRect();
    if (QWidget* widget = Widget()) {
        widget->setFixedSize(m_ownUnits.X(rect.Width()), m_ownUnits.Y(rect.Height()));
    }
}

void QtDialogMirror::Place() {
    // Centred on the owner when there is one (and not asked for the screen),
    // else on the screen.
    QWidget* widget = Widget();
    const std::uint32_t style = TemplateStyle(m_dialog);
    // Either way wholly on the screen of the main window.
    const QRect screen = ScreenFit::AreaOf(m_host.MainWidget());
    QRect area = screen;
    if (QWidget* owner = widget->parentWidget();
        owner != nullptr && (style & ds::CenterScreen) == 0) {
        area = owner->window()->frameGeometry();
    }
    if (area.isValid()) {
        widget->move(area.center() - QPoint(widget->width() / 2, widget->height() / 2));
    }
    ScreenFit::Fit(*widget, screen);
    m_placed = true;
}

void QtDialogMirror::ApplyVisible() {
    QWidget* widget = Widget();
    if (widget == nullptr) {
        return;
    }
    if (!m_topLevel) {
        // A pane that holds the focus is hidden once the running handler has
        // returned, if it is still to be hidden then: a tab inserted hides
        // the shown page and shows it again, and hiding it at once would send
        // the focus away and back.
        if (!m_dialog.IsWindowVisible() && widget->isVisible() &&
            widget->isAncestorOf(QApplication::focusWidget())) {
            QMetaObject::invokeMethod(
                this, [this] { QtMirror::ApplyVisible(); }, Qt::QueuedConnection);
            return;
        }
        QtMirror::ApplyVisible();
        return;
    }
    if (!m_dialog.IsWindowVisible()) {
        widget->hide();
        return;
    }
    const bool placing = !m_placed;
    if (placing) {
        Place();
    }
    ShowWithState(*widget, m_dialog.GetShowState());
    if (placing) {
        // Again, now that its frame is known.
        ScreenFit::Fit(*widget, ScreenFit::AreaOf(m_host.MainWidget()));
    }
}

void QtDialogMirror::ShowSystemMenu(const QPoint& globalPos) {
    QWidget* widget = Widget();
    if (widget == nullptr || !m_topLevel) {
        return;
    }
    const std::uint32_t style = TemplateStyle(m_dialog);
    if ((style & ds::SysMenu) == 0) {
        return;
    }
    // No parent: the menu must not go with the widget while it is open.
    QMenu menu;
    if ((style & ds::MinimizeBox) != 0) {
        menu.addAction(QStringLiteral("Mi&nimize"))->setData(-1);
    }
    menu.addAction(QStringLiteral("&Close"))->setData(static_cast<int>(ui::SC_CLOSE));
    for (const ui::Dialog::MenuItem& item : m_dialog.SystemMenu()) {
        if (item.id == 0) {
            menu.addSeparator();
        } else {
            menu.addAction(QString::fromStdString(item.text))->setData(item.id);
        }
    }
    // The menu runs a nested loop, in which the dialog may end.
    const ui::Window::Handle handle = m_dialog.GetHandle();
    QtHost& host = m_host;
    QAction* chosen = menu.exec(globalPos);
    auto anchor = handle.lock();
    if (chosen == nullptr || !anchor || *anchor == nullptr || !(*anchor)->Exists()) {
        return;
    }
    auto& dialog = static_cast<ui::Dialog&>(**anchor);
    const int id = chosen->data().toInt();
    if (id == -1) {
        // The window system's own command; the model hears of it as a show state.
        dialog.ShowWindow(ui::SW_MINIMIZE);
    } else {
        dialog.SysCommand(static_cast<ui::WPARAM>(id));
    }
    host.Resync(handle, ui::Change::Visible);
}

}  // namespace qt
