#pragma once

#include <QLabel>
#include <QPixmap>

namespace qt {

// A picture drawn scaled into the widget with its aspect kept and centred.
// A label holding the pixmap, so assistive tools see a graphic by its name.
class QtPictureWidget final : public QLabel {
public:
    // Pictures narrower and lower than this are scaled by whole multiples
    // without smoothing.
    static constexpr int kSmallPicture = 256;

    explicit QtPictureWidget(QWidget* parent) : QLabel(parent) {}

    void SetPicture(const QPixmap& pixmap);

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace qt
