#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

// A drop-down list combo box, sorted or unsorted.
class ComboBox : public Control {
public:
    static constexpr int kError = -1;

    WindowKind Kind() const override { return WindowKind::ComboBox; }

    bool IsSorted() const { return HasStyle(resources::cs::Sort); }

    // Appends (unsorted) or inserts in order (sorted); returns the index.
    int AddString(const std::string& text);
    // index -1 appends; returns the index or kError.
    int InsertString(int index, const std::string& text);
    int DeleteString(int index);
    void ResetContent();

    int GetCount() const { return static_cast<int>(m_items.size()); }
    std::string GetLBText(int index) const;
    int FindStringExact(const std::string& text) const;

    int GetCurSel() const { return m_selection; }
    // An index outside the list clears the selection and returns kError.
    int SetCurSel(int index);

    std::intptr_t GetItemData(int index) const;
    int SetItemData(int index, std::intptr_t data);

    // While redraw is off, entry changes are not shown; turning it on shows them.
    void SetRedraw(bool redraw);
    bool GetRedraw() const { return m_redraw; }

    // The user picked an entry: the selection changes without echo and the
    // parent gets CBN_SELCHANGE.
    void SelectFromUser(int index);

private:
    struct Item {
        std::string text;
        std::intptr_t data = 0;
    };
    bool Valid(int index) const { return index >= 0 && index < GetCount(); }
    void ItemsChanged();

    std::vector<Item> m_items;
    int m_selection = kError;
    bool m_redraw = true;
    bool m_itemsDirty = false;
};

}  // namespace ui
