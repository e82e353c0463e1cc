#pragma once

#include "ui/Control.h"

namespace ui {

// A bar that fills from the low end of its range to the position.
class ProgressBar : public Control {
public:
    WindowKind Kind() const override { return WindowKind::Progress; }

    // An empty or reversed range is taken as 0..0.
    void SetRange(int low, int high);
    int GetLow() const { return m_low; }
    int GetHigh() const { return m_high; }
    // Clamped into the range.
    void SetPos(int position);
    int GetPos() const { return m_position; }

private:
    int m_low = 0;
    int m_high = 100;
    int m_position = 0;
};

}  // namespace ui
