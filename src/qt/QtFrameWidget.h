#pragma once

#include <QWidget>
#include <functional>

namespace qt {

// The widget of a frame window: it hands the window system's resizes and
// close box to callbacks; the model decides what follows a close.
class QtFrameWidget : public QWidget {
public:
    QtFrameWidget();

    std::function<void(int, int)> onResize;
    std::function<void()> onClose;
    // Minimised, maximised or restored by the window system.
    std::function<void(Qt::WindowStates)> onWindowState;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
};

}  // namespace qt
