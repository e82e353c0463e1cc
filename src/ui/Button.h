#pragma once

#include "ui/Control.h"

namespace ui {

// Push button, default push button or automatic check box.
class Button : public Control {
public:
    WindowKind Kind() const override { return WindowKind::Button; }

    bool IsCheckBox() const { return ControlKind() == resources::ControlKind::AutoCheckBox; }
    bool IsDefault() const { return ControlKind() == resources::ControlKind::DefPushButton; }

    bool GetCheck() const { return m_checked; }
    void SetCheck(bool checked);

    // The user clicked (mouse, Space, or the default button's Enter): an
    // automatic check box toggles first; the parent gets BN_CLICKED.
    // Nothing happens on a hidden or disabled button.
    void Click();

private:
    bool m_checked = false;
};

}  // namespace ui
