#include "qt/QtPictureWidget.h"

#include <QPainter>

namespace qt {

void QtPictureWidget::SetPicture(const QPixmap& pixmap) {
    setPixmap(pixmap);
    update();
}

void QtPictureWidget::paintEvent(QPaintEvent*) {
    const QPixmap shown = pixmap();
    if (shown.isNull() || width() <= 0 || height() <= 0) {
        return;
    }
    const QSize size = shown.size().scaled(this->size(), Qt::KeepAspectRatio);
    const QRect target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                       size.height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawPixmap(target, shown);
}

}  // namespace qt
