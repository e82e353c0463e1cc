#pragma once

#include <QImage>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

#include "ui/Screen.h"

namespace qt {

// A frameless full-screen surface on the primary screen: plain black or
// white, a picture centred on black at the screen's own pixels, or a large
// title with the body text below it and a small note at the foot.
class QtScreenWidget : public QWidget {
    Q_OBJECT

public:
    QtScreenWidget();

    void SetContent(const QString& title, const QString& body, ui::Screen::Shade shade,
                    std::shared_ptr<const ui::Image> picture = nullptr, const QString& note = {});
    void ShowOnPrimaryScreen();

    // The window layer's key code for a Qt key, or 0 for a key the screen
    // does not take.
    static int VirtualKey(int qtKey);

    std::function<void(int)> onKey;
    std::function<void()> onClick;
    // The surface's size in device pixels, when it is shown or resized.
    std::function<void(int, int)> onPixelSize;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_title;
    QString m_body;
    ui::Screen::Shade m_shade = ui::Screen::Shade::Content;
    QString m_note;
    // The image shares the picture's pixels, which it keeps alive.
    std::shared_ptr<const ui::Image> m_picture;
    QImage m_image;
};

}  // namespace qt
