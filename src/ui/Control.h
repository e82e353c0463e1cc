#pragma once

#include <string>

#include "resources/DialogTemplate.h"
#include "ui/Window.h"

namespace ui {

// A control inside a dialog, made from one control template.
class Control : public Window {
public:
    void Create(Window& parent, const resources::ControlTemplate& control);

    resources::ControlKind ControlKind() const { return m_kind; }
    // The resource id of a static icon's icon; 0 for the other kinds.
    int IconId() const { return m_icon; }
    bool HasStyle(std::uint32_t bit) const { return (Style() & bit) != 0; }

    // Called by the dialog as it goes: controls are destroyed with it.
    void DestroyWindow() override { Window::DestroyWindow(); }

protected:
    // WM_COMMAND with this control's id and the code, to the parent dialog.
    void NotifyParent(int code);
    // True when the user may act on the control: created, visible, enabled.
    bool Usable() const { return Exists() && IsWindowVisible() && IsWindowEnabled(); }

private:
    resources::ControlKind m_kind = resources::ControlKind::Static;
    int m_icon = 0;
};

}  // namespace ui
