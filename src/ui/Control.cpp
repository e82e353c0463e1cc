/*
 * Turns a control template into a window under its parent and reports the control's events to that
 * parent as WM_COMMAND, with the control id first and the code second.
 */
#include "ui/Control.h"

namespace ui {

void Control::Create(Window& parent, const resources::ControlTemplate& control) {
    m_kind = control.kind;
    m_icon = control.kind == resources::ControlKind::Icon ? control.icon : 0;
    SetTextQuietly(control.text != nullptr ? control.text : "");
    // The template gives a size, Rect takes edges: x 10 with cx 50 ends at 60.
    const Rect rect{control.x, control.y, control.x + control.cx, control.y + control.cy};
    CreateWindow(*parent.GetDesktop(), &parent, control.id, rect, control.style,
                 (control.style & resources::cs::Hidden) == 0,
                 (control.style & resources::cs::Disabled) == 0);
}

void Control::NotifyParent(int code) {
    if (Window* parent = GetParent()) {
        parent->SendMessage(WM_COMMAND, MakeWParam(GetDlgCtrlID(), code), 0);
    }
}

}  // namespace ui
