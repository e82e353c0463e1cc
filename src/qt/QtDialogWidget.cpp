/*
 * Overrides widget events and hands them to callbacks the owner may set or clear. Each handler
 * runs last, since the widget may be gone when it returns.
 */
#include "qt/QtDialogWidget.h"

#include <qdrawutil.h>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QPainter>

namespace qt {

QtDialogWidget::QtDialogWidget(QWidget* parent, Qt::WindowFlags flags) : QWidget(parent, flags) {}

void QtDialogWidget::SetOwnBorder(bool border) {
    m_ownBorder = border;
    update();
}

void QtDialogWidget::closeEvent(QCloseEvent* event) {
    // Ignoring the event keeps Qt from hiding the window, and must come before the handler, which
    // may end the widget.
    event->ignore();
    // Copies: a handler may end the window and the mirror that set it.
    if (onClose) {
        const std::function<void()> handler = onClose;
        handler();
    }
}

void QtDialogWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && onWindowState) {
        const std::function<void(Qt::WindowStates)> handler = onWindowState;
        handler(windowState());
    }
}

void QtDialogWidget::contextMenuEvent(QContextMenuEvent* event) {
    if (isWindow() && onSystemMenu) {
        event->accept();
        const std::function<void(QPoint)> handler = onSystemMenu;
        handler(event->globalPos());
        return;
    }
    // A child pane takes this path: the base class ignores the event, so Qt offers it to the
    // parent widget.
    QWidget::contextMenuEvent(event);
}

void QtDialogWidget::paintEvent(QPaintEvent* event) {
    QWidget::paintEvent(event);
    if (!m_ownBorder) {
        return;
    }
    QPainter painter(this);
    qDrawShadePanel(&painter, rect(), palette(), false, 2);
}

}  // namespace qt
