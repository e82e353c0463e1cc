/*
 * Shows a model picture in a widget: its window text as the accessible name, its pixels as a
 * pixmap, and other changes through the base mirror.
 */
#include "qt/QtPictureMirror.h"

#include <QImage>

#include "qt/QtPictureWidget.h"

namespace qt {

QtPictureMirror::QtPictureMirror(QtHost& host, ui::Picture& picture, QWidget& parent,
                                 const DialogUnits& units)
    : QtMirror(host, picture, new QtPictureWidget(&parent), units), m_picture(picture) {}

void QtPictureMirror::Apply(ui::Change change) {
    auto* widget = static_cast<QtPictureWidget*>(Widget());
    // The base holds the widget in a QPointer, which turns null once the widget is deleted.
    if (widget == nullptr) {
        return;
    }
    switch (change) {
        case ui::Change::Text:
            widget->setAccessibleName(QString::fromStdString(m_picture.GetWindowText()));
            break;
        case ui::Change::Content: {
            const std::shared_ptr<const ui::Image>& image = m_picture.GetImage();
            // The pixel count must equal width times height, as the QImage below reads that many
            // words: a 3 by 2 picture needs exactly 6. Anything else clears the widget.
            if (!image || image->Empty() ||
                image->argb.size() != static_cast<std::size_t>(image->width) *
                                          static_cast<std::size_t>(image->height)) {
                widget->SetPicture({});
                break;
            }
            // The model's words are QImage's ARGB32 pixels; copied, as the
            // model may drop them.
            const QImage view(reinterpret_cast<const uchar*>(image->argb.data()), image->width,
                              image->height, image->width * 4, QImage::Format_ARGB32);
            widget->SetPicture(QPixmap::fromImage(view.copy()));
            break;
        }
        default:
            QtMirror::Apply(change);
            break;
    }
}

}  // namespace qt
