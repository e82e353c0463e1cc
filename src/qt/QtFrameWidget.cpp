#include "qt/QtFrameWidget.h"

#include <QCloseEvent>
#include <QResizeEvent>

namespace qt {

QtFrameWidget::QtFrameWidget() : QWidget(nullptr, Qt::Window) {}

void QtFrameWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onResize) {
        onResize(event->size().width(), event->size().height());
    }
}

void QtFrameWidget::closeEvent(QCloseEvent* event) {
    // The window stays unless the model destroys or hides it.
    event->ignore();
    if (onClose) {
        onClose();
    }
}

void QtFrameWidget::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && onWindowState) {
        onWindowState(windowState());
    }
}

}  // namespace qt
