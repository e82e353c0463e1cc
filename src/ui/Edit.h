#pragma once

#include <string>

#include "ui/Control.h"

namespace ui {

class Edit : public Control {
public:
    WindowKind Kind() const override { return WindowKind::Edit; }

    bool IsReadOnly() const { return HasStyle(resources::cs::ReadOnly); }

    // The user typed: the text changes without echo and the parent gets EN_CHANGE.
    void TypeText(const std::string& text);
};

}  // namespace ui
