/*
 * Keeps the check state, notifying only on a real change, and toggles it before BN_CLICKED so the
 * parent reads the new state.
 */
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

}  // namespace ui
