/*
 * Keeps the tab items and one selected index, which is -1 while there are no items. Inserting and
 * deleting adjust that index without a selection notice. A selection by the program is reported to
 * the host, one by the user to the parent.
 */
#include "ui/TabControl.h"

namespace ui {

int TabControl::InsertItem(int index, const std::string& text, std::intptr_t data) {
    // An index outside the range appends, so -1 adds at the end.
    if (index < 0 || index > GetItemCount()) {
        index = GetItemCount();
    }
    m_items.insert(m_items.begin() + index, Item{text, data});
    if (m_selection < 0) {
        m_selection = 0;
    } else if (m_selection >= index) {
        // The same item stays selected: with 2 selected, inserting at 1 makes it 3.
        ++m_selection;
    }
    Notify(Change::Items);
    return index;
}

bool TabControl::DeleteItem(int index) {
    if (!Valid(index)) {
        return false;
    }
    m_items.erase(m_items.begin() + index);
    if (m_selection >= GetItemCount()) {
        // Deleting the last item while it is selected moves the selection left, and to -1 when
        // none remain.
        m_selection = GetItemCount() - 1;
    }
    Notify(Change::Items);
    return true;
}

std::string TabControl::GetItemText(int index) const {
    return Valid(index) ? m_items[static_cast<size_t>(index)].text : std::string();
}

std::intptr_t TabControl::GetItemData(int index) const {
    return Valid(index) ? m_items[static_cast<size_t>(index)].data : -1;
}

int TabControl::SetCurSel(int index) {
    const int previous = m_selection;
    if (Valid(index) && index != m_selection) {
        m_selection = index;
        Notify(Change::Selection);
    }
    return previous;
}

Rect TabControl::GetItemRect(int index) const {
    // Items stand side by side on one row; a text's width is about four
    // dialog units a character, plus padding.
    int left = kItemLeft;
    for (int i = 0; i < index && i < GetItemCount(); ++i) {
        left += static_cast<int>(m_items[static_cast<size_t>(i)].text.size()) * 4 + 12;
    }
    // With texts of 3 and 5 characters, item 1 starts at 24 and is 32 wide. An index past the end
    // gives zero width after the last item.
    const int width =
        Valid(index) ? static_cast<int>(m_items[static_cast<size_t>(index)].text.size()) * 4 + 12
                     : 0;
    return {left, kItemTop, left + width, kItemTop + kItemHeight};
}

void TabControl::SelectFromUser(int index) {
    if (!Usable() || !Valid(index) || index == m_selection) {
        return;
    }
    m_selection = index;
    if (Window* parent = GetParent()) {
        parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), TCN_SELCHANGE);
    }
}

}  // namespace ui
