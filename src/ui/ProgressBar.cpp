/*
 * Keeps the position within the range through both setters, and notifies only when a stored value
 * changes.
 */
#include "ui/ProgressBar.h"

#include <algorithm>

namespace ui {

void ProgressBar::SetRange(int low, int high) {
    if (high < low) {
        low = high = 0;
    }
    // At position 80, a new range of 0..50 pulls it to 50.
    const int position = std::clamp(m_position, low, high);
    if (low == m_low && high == m_high && position == m_position) {
        return;
    }
    m_low = low;
    m_high = high;
    m_position = position;
    Notify(Change::Content);
}

void ProgressBar::SetPos(int position) {
    position = std::clamp(position, m_low, m_high);
    if (position == m_position) {
        return;
    }
    m_position = position;
    Notify(Change::Content);
}

}  // namespace ui
