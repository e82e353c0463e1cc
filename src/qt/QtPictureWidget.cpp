#include "qt/QtPictureWidget.h"

#include <QPainter>

#include <algorithm>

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
    QSize size = shown.size().scaled(this->size(), Qt::KeepAspectRatio);
    // A small picture (a QR code at one pixel a module) is drawn at a whole
    // multiple of its pixels without smoothing, so every pixel stays a sharp
    // square; a photograph is smoothed.
    const bool small = shown.width() < kSmallPicture && shown.height() < kSmallPicture;
    if (small) {
        const int factor =
            std::max(1, std::min(width() / shown.width(), height() / shown.height()));
        size = shown.size() * factor;
    }
    const QRect target((width() - size.width()) / 2, (height() - size.height()) / 2, size.width(),
                       size.height());
    QPainter painter(this);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, !small);
    painter.drawPixmap(target, shown);
}

}  // namespace qt
