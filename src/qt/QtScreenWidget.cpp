/*
 * Draws a full-screen surface and turns its Qt events into plain callbacks. SetContent stores the
 * state and asks for a repaint; paintEvent then draws a flat shade, a picture, or text laid out in
 * proportion to the height. Key, mouse and resize events go out through std::function members,
 * which may be empty. Each handler is copied before it is called, because the call may clear the
 * member it came from.
 */
#include "qt/QtScreenWidget.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QScreen>
#include <array>
#include <utility>

#include "ui/Message.h"

namespace qt {

namespace {

constexpr std::array<std::pair<int, int>, 10> kKeys = {{
    {Qt::Key_Right, ui::VK_RIGHT},
    {Qt::Key_Down, ui::VK_DOWN},
    {Qt::Key_Space, ui::VK_SPACE},
    {Qt::Key_PageDown, ui::VK_NEXT},
    {Qt::Key_Left, ui::VK_LEFT},
    {Qt::Key_Up, ui::VK_UP},
    {Qt::Key_PageUp, ui::VK_PRIOR},
    {Qt::Key_Home, ui::VK_HOME},
    {Qt::Key_End, ui::VK_END},
    {Qt::Key_Escape, ui::VK_ESCAPE},
}};

// Assistive tools see the surface as a window named by its title; the
// plain widget would be an anonymous client area.
QAccessibleInterface* ScreenAccessible(const QString& className, QObject* object) {
    // The name is the one Q_OBJECT records, namespace included. Returning null for other objects
    // leaves them to Qt's other factories.
    if (className == QLatin1String("qt::QtScreenWidget") && object->isWidgetType()) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    }
    return nullptr;
}

}  // namespace

QtScreenWidget::QtScreenWidget() : QWidget(nullptr, Qt::Window | Qt::FramelessWindowHint) {
    // Qt ignores a factory that is already installed, so a second widget adds nothing.
    QAccessible::installFactory(ScreenAccessible);
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::BlankCursor);
    // paintEvent covers every pixel: no background fill before it.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void QtScreenWidget::SetContent(const QString& title, const QString& body, ui::Screen::Shade shade,
                                std::shared_ptr<const ui::Image> picture, const QString& note) {
    m_title = title;
    m_body = body;
    m_shade = shade;
    m_note = note;
    // The same picture keeps its QImage. A new one is wrapped without copying, so m_picture must
    // stay set for as long as m_image is used. RGB32 ignores the alpha byte.
    if (picture != m_picture) {
        m_picture = std::move(picture);
        m_image = m_picture ? QImage(reinterpret_cast<const uchar*>(m_picture->argb.data()),
                                     m_picture->width, m_picture->height, m_picture->width * 4,
                                     QImage::Format_RGB32)
                            : QImage();
    }
    setWindowTitle(title);
    setAccessibleName(title);
    setAccessibleDescription(body);
    update();
}

void QtScreenWidget::ShowOnPrimaryScreen() {
    // Placed on the primary screen first, as full screen fills the screen the window is on.
    if (QScreen* screen = QGuiApplication::primaryScreen()) {
        setGeometry(screen->geometry());
    }
    showFullScreen();
    raise();
    activateWindow();
}

int QtScreenWidget::VirtualKey(int qtKey) {
    for (const auto& [qtCode, vk] : kKeys) {
        if (qtCode == qtKey) {
            return vk;
        }
    }
    // Letters map to their upper-case ASCII codes: Key_C gives 'A' + 2, which is 67.
    if (qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) {
        return 'A' + (qtKey - Qt::Key_A);
    }
    return 0;
}

void QtScreenWidget::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (m_shade == ui::Screen::Shade::Content && !m_image.isNull()) {
        // The picture was drawn for these device pixels: placed, not scaled.
        painter.fillRect(rect(), Qt::black);
        // Painter coordinates are logical, so the size is divided by the ratio: at 1.5, an image
        // 1920 pixels wide covers 1280 units.
        const qreal ratio = devicePixelRatioF();
        const QSizeF size(m_image.width() / ratio, m_image.height() / ratio);
        const QPointF corner((width() - size.width()) / 2, (height() - size.height()) / 2);
        painter.drawImage(QRectF(corner, size), m_image);
        return;
    }
    painter.fillRect(rect(), m_shade == ui::Screen::Shade::Black ? Qt::black : Qt::white);
    if (m_shade != ui::Screen::Shade::Content) {
        return;
    }
    // Sizes follow the height: at 1080 the margin is 67, the title 90 pixels, the body 38 and the
    // note 18. The lower limits keep the font sizes above zero, as QFont requires.
    const int margin = height() / 16;
    const QRect area = rect().adjusted(margin, margin, -margin, -margin);
    QFont titleFont = font();
    titleFont.setPixelSize(std::max(12, height() / 12));
    titleFont.setBold(true);
    painter.setPen(Qt::black);
    painter.setFont(titleFont);
    QRect titleRect;
    // titleRect receives the space the wrapped title took, so the body starts below it however
    // many lines it has.
    painter.drawText(area, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, m_title, &titleRect);
    QFont bodyFont = font();
    bodyFont.setPixelSize(std::max(10, height() / 28));
    painter.setFont(bodyFont);
    const QRect bodyArea(area.left(), titleRect.bottom() + margin, area.width(),
                         area.bottom() - titleRect.bottom() - margin);
    painter.drawText(bodyArea, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, m_body);
    if (!m_note.isEmpty()) {
        QFont noteFont = font();
        noteFont.setPixelSize(std::max(9, height() / 60));
        painter.setFont(noteFont);
        painter.setPen(Qt::darkGray);
        painter.drawText(rect().adjusted(margin, 0, -margin, -margin / 2),
                         Qt::AlignHCenter | Qt::AlignBottom | Qt::TextWordWrap, m_note);
    }
}

void QtScreenWidget::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (onPixelSize) {
        const qreal ratio = devicePixelRatioF();
        const std::function<void(int, int)> handler = onPixelSize;
        // Reported in device pixels, the unit in which paintEvent places the picture: 1280 by 720
        // units at 1.5 give 1920 by 1080.
        handler(qRound(width() * ratio), qRound(height() * ratio));
    }
}

void QtScreenWidget::keyPressEvent(QKeyEvent* event) {
    const int key = VirtualKey(event->key());
    if (key == 0 || !onKey) {
        QWidget::keyPressEvent(event);
        return;
    }
    // A copy: the handler may end the window and the mirror that set it.
    const std::function<void(int)> handler = onKey;
    handler(key);
}

void QtScreenWidget::mousePressEvent(QMouseEvent* event) {
    event->accept();
    if (onClick) {
        const std::function<void()> handler = onClick;
        handler();
    }
}

}  // namespace qt
