#pragma once

#include "ui/Control.h"

namespace ui {

// Static text, static icon or group box.
class Static : public Control {
public:
    WindowKind Kind() const override { return WindowKind::Static; }
};

}  // namespace ui
