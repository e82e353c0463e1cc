/*
 * Hands each new size to onResize, if set, once the base class has handled the event.
 */
#include "qt/QtFrameWidget.h"

#include <QResizeEvent>

namespace qt {

QtFrameWidget::QtFrameWidget() : QtDialogWidget(nullptr, Qt::Window) {}

void QtFrameWidget::resizeEvent(QResizeEvent* event) {
    QtDialogWidget::resizeEvent(event);
    if (onResize) {
        onResize(event->size().width(), event->size().height());
    }
}

}  // namespace qt
