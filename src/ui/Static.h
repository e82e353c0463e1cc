#pragma once

#include "ui/Control.h"

namespace ui {

// Static text, static icon or group box.
class Static : public Control {
public:
    WindowKind Kind() const override { return WindowKind::Static; }

    // The text's height in pixels (0: the dialog's font) and weight, for a
    // view that scales with its window.
    void SetFont(int pixelHeight, bool bold);
    int FontHeight() const { return m_fontHeight; }
    bool FontBold() const { return m_bold; }

private:
    int m_fontHeight = 0;
    bool m_bold = false;
};

}  // namespace ui
