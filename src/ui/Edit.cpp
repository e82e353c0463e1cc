/*
 * Stores typed text quietly, then notifies the parent; unusable, read-only or unchanged input is
 * ignored.
 */
#include "ui/Edit.h"

namespace ui {

void Edit::TypeText(const std::string& text) {
    if (!Usable() || IsReadOnly() || text == GetWindowText()) {
        return;
    }
    SetTextQuietly(text);
    NotifyParent(EN_CHANGE);
}

}  // namespace ui
