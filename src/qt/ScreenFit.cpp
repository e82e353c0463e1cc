/*
 * Finds the screen of the main window, or the primary one, and brings a window inside a given
 * area. Fit shrinks first and moves second, since the position depends on the final size.
 */
#include "qt/ScreenFit.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace qt {

QScreen* ScreenFit::ScreenShowing(const QWidget* main) {
    QScreen* screen = main != nullptr ? main->screen() : nullptr;
    return screen != nullptr ? screen : QGuiApplication::primaryScreen();
}

QRect ScreenFit::AreaOf(const QWidget* main) {
    QScreen* screen = ScreenShowing(main);
    return screen != nullptr ? screen->availableGeometry() : QRect();
}

QRect ScreenFit::ScreenOf(const QWidget* main) {
    QScreen* screen = ScreenShowing(main);
    return screen != nullptr ? screen->geometry() : QRect();
}

void ScreenFit::Fit(QWidget& window, const QRect& area) {
    if (!area.isValid()) {
        return;
    }
    // The frame the window system adds, as far as it is known yet.
    const QRect frame = window.frameGeometry();
    const QRect inner = window.geometry();
    const int extraWidth = std::max(0, frame.width() - inner.width());
    const int extraHeight = std::max(0, frame.height() - inner.height());
    // The frame counts too: in an area 1920 wide with 10 of frame, the inner width is cut to 1910,
    // unless the window's minimum is larger.
    const int width = std::min(inner.width(), area.width() - extraWidth);
    const int height = std::min(inner.height(), area.height() - extraHeight);
    if (width != inner.width() || height != inner.height()) {
        window.resize(std::max(width, window.minimumWidth()),
                      std::max(height, window.minimumHeight()));
    }
    const QRect now = window.frameGeometry();
    // QRect's right() is left plus width minus 1, hence the + 1. A window 600 wide at 1500 in an
    // area from 0 to 1920 moves to 1320; one wider than the area goes to its left edge, and the
    // max keeps clamp's limits in order.
    const int x =
        std::clamp(now.x(), area.left(), std::max(area.left(), area.right() + 1 - now.width()));
    const int y =
        std::clamp(now.y(), area.top(), std::max(area.top(), area.bottom() + 1 - now.height()));
    if (x != now.x() || y != now.y()) {
        window.move(x, y);
    }
}

}  // namespace qt
