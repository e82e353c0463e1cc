#include "ui/Button.h"

namespace ui {

void Button::SetCheck(bool checked) {
    if (m_checked == checked) {
        return;
    }
    m_checked = checked;
    Notify(Change::Checked);
}

void Button::Click() {
    if (!Usable()) {
        return;
    }
    if (IsCheckBox()) {
        SetCheck(!m_checked);
    }
    NotifyParent(BN_CLICKED);
}

void Button::SetIconName(const std::string& name) {
    if (name == m_iconName) {
        return;
    }
    m_iconName = name;
    Notify(Change::Icon);
}

}  // namespace ui
