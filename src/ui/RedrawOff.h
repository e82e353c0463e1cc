#pragma once

#include "ui/ComboBox.h"

namespace ui {

// Redraw of a list stays off for one scope, even when a call in it fails.
class RedrawOff {
public:
    explicit RedrawOff(ComboBox& list) : m_list(list) { m_list.SetRedraw(false); }
    ~RedrawOff() { m_list.SetRedraw(true); }
    RedrawOff(const RedrawOff&) = delete;
    RedrawOff& operator=(const RedrawOff&) = delete;

private:
    ComboBox& m_list;
};

}  // namespace ui
