/*
 * Keeps a drop-down list's entries, their attached data and the selection. Adding, removing and
 * clearing entries end in ItemsChanged, which announces the change or, with redraw off, marks it
 * for SetRedraw to announce once. SetCurSel notifies through the window layer, while
 * SelectFromUser notifies the parent.
 */
#include "ui/ComboBox.h"

#include <algorithm>

namespace ui {

int ComboBox::AddString(const std::string& text) {
    int index = GetCount();
    if (IsSorted()) {
        // Equal texts go after those already there: b added to a, b, c gets index 2. The search
        // needs the list to be in order already.
        auto it =
            std::upper_bound(m_items.begin(), m_items.end(), text,
                             [](const std::string& t, const Item& item) { return t < item.text; });
        index = static_cast<int>(it - m_items.begin());
    }
    return InsertString(index, text);
}

int ComboBox::InsertString(int index, const std::string& text) {
    if (index == -1) {
        index = GetCount();
    }
    if (index < 0 || index > GetCount()) {
        return kError;
    }
    m_items.insert(m_items.begin() + index, Item{text, 0});
    // Keeps the same entry selected: selection 2 becomes 3 on an insert at 1. With nothing
    // selected, -1 is below any valid index and stays.
    if (m_selection >= index) {
        ++m_selection;
    }
    ItemsChanged();
    return index;
}

// Returns the number of entries left, not an index. With entry 3 selected, deleting entry 1 moves
// the selection to 2, and deleting entry 3 clears it.
int ComboBox::DeleteString(int index) {
    if (!Valid(index)) {
        return kError;
    }
    m_items.erase(m_items.begin() + index);
    if (m_selection == index) {
        m_selection = kError;
    } else if (m_selection > index) {
        --m_selection;
    }
    ItemsChanged();
    return GetCount();
}

void ComboBox::ResetContent() {
    m_items.clear();
    m_selection = kError;
    ItemsChanged();
}

std::string ComboBox::GetLBText(int index) const {
    return Valid(index) ? m_items[static_cast<size_t>(index)].text : std::string();
}

int ComboBox::FindStringExact(const std::string& text) const {
    for (int i = 0; i < GetCount(); ++i) {
        if (m_items[static_cast<size_t>(i)].text == text) {
            return i;
        }
    }
    return kError;
}

int ComboBox::SetCurSel(int index) {
    const int selection = Valid(index) ? index : kError;
    if (selection != m_selection) {
        m_selection = selection;
        Notify(Change::Selection);
    }
    return selection;
}

std::intptr_t ComboBox::GetItemData(int index) const {
    return Valid(index) ? m_items[static_cast<size_t>(index)].data : kError;
}

int ComboBox::SetItemData(int index, std::intptr_t data) {
    if (!Valid(index)) {
        return kError;
    }
    m_items[static_cast<size_t>(index)].data = data;
    return 0;
}

void ComboBox::SetRedraw(bool redraw) {
    m_redraw = redraw;
    if (redraw && m_itemsDirty) {
        m_itemsDirty = false;
        Notify(Change::Items);
        Notify(Change::Selection);
    }
}

void ComboBox::SelectFromUser(int index) {
    if (!Usable() || !Valid(index)) {
        return;
    }
    m_selection = index;
    NotifyParent(CBN_SELCHANGE);
}

void ComboBox::ItemsChanged() {
    if (!m_redraw) {
        m_itemsDirty = true;
        return;
    }
    Notify(Change::Items);
}

}  // namespace ui
