#pragma once

#include <QRect>
#include <QScreen>
#include <QWidget>

namespace qt {

// Where a top-level window opens: wholly on the screen that holds the
// program's main window, whatever its size or the place asked for.
class ScreenFit {
public:
    // The available area of the screen that shows main, or of the primary
    // screen when there is no main window yet.
    static QRect AreaOf(const QWidget* main);
    // The whole of that screen, for a window in full screen.
    static QRect ScreenOf(const QWidget* main);
    // Shrinks the window to the area if it is larger, then moves it so that
    // it lies inside.
    static void Fit(QWidget& window, const QRect& area);

private:
    static QScreen* ScreenShowing(const QWidget* main);
};

}  // namespace qt
