#pragma once

#include <string>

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

    // A desktop theme's icon shown beside or instead of the text; the text
    // stays the button's name for assistive tools. Empty: text only.
    void SetIconName(const std::string& name);
    const std::string& GetIconName() const { return m_iconName; }

private:
    bool m_checked = false;
    std::string m_iconName;
};

}  // namespace ui
