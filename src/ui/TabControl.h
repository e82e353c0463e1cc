#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

class TabControl : public Control {
public:
    // Tab item metrics in dialog units, for the item rectangles: an item is
    // about as high as the dialog font plus its padding, so a page placed
    // under the items has the 93 or so units its template's controls need.
    static constexpr int kItemHeight = 10;
    // The first item starts at the control's left edge, so that a page as
    // wide as the control's client area less its border fits beside it.
    static constexpr int kItemLeft = 0;
    static constexpr int kItemTop = 2;

    WindowKind Kind() const override { return WindowKind::TabControl; }

    // Returns the index of the new item, or -1.
    int InsertItem(int index, const std::string& text, std::intptr_t data);
    bool DeleteItem(int index);
    int GetItemCount() const { return static_cast<int>(m_items.size()); }
    std::string GetItemText(int index) const;
    // -1 for an index outside the items.
    std::intptr_t GetItemData(int index) const;

    int GetCurSel() const { return m_selection; }
    // Selects without notifying; returns the previous selection.
    int SetCurSel(int index);

    // The item's rectangle in the control's client coordinates.
    Rect GetItemRect(int index) const;

    // The user picked a tab: the selection changes without echo and the
    // parent gets WM_NOTIFY with TCN_SELCHANGE.
    void SelectFromUser(int index);

private:
    struct Item {
        std::string text;
        std::intptr_t data = 0;
    };
    bool Valid(int index) const { return index >= 0 && index < GetItemCount(); }

    std::vector<Item> m_items;
    int m_selection = -1;
};

}  // namespace ui
