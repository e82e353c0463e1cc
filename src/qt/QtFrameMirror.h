#pragma once

#include <QSize>

#include "qt/QtFrameWidget.h"
#include "qt/QtMirror.h"
#include "ui/FrameWindow.h"

namespace qt {

// A frame window: title, icon, client size, full screen, the close box and
// the user's resizes. Its children are placed in pixels.
class QtFrameMirror final : public QtMirror {
public:
    QtFrameMirror(QtHost& host, ui::FrameWindow& frame);
    ~QtFrameMirror() override;

    void Apply(ui::Change change) override;

protected:
    void ApplyGeometry() override;
    void ApplyVisible() override;

private:
    QtFrameWidget* FrameWidget() const { return static_cast<QtFrameWidget*>(Widget()); }

    ui::FrameWindow& m_frame;
    // Set while the model's size goes to the widget, so that it is not
    // reported back as the user's resize.
    bool m_applying = false;
    bool m_placed = false;
    // The size before full screen or maximised, given back when it ends.
    QSize m_normalSize;
};

}  // namespace qt
