#pragma once

#include <functional>

#include "qt/QtDialogWidget.h"

namespace qt {

// The widget of a frame window: a top-level dialog widget (its close box and
// window-state changes go to the same callbacks) that also hands the window
// system's resizes on.
class QtFrameWidget : public QtDialogWidget {
public:
    QtFrameWidget();

    std::function<void(int, int)> onResize;

protected:
    void resizeEvent(QResizeEvent* event) override;
};

}  // namespace qt
