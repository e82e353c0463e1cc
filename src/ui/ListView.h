#pragma once

#include <string>
#include <vector>

#include "ui/Control.h"

namespace ui {

// A report list: column headers over rows of texts, one row marked (the one
// that plays, say) apart from the selection. The user's double-click or
// Enter on a row selects it and sends LVN_ITEMACTIVATE to the parent.
class ListView : public Control {
public:
    static constexpr int kNone = -1;

    struct Column {
        std::string text;
        int width = 0;  // in the parent's units; 0 lets the host choose
        bool operator==(const Column&) const = default;
    };
    using Row = std::vector<std::string>;

    WindowKind Kind() const override { return WindowKind::ListView; }

    void SetColumns(std::vector<Column> columns);
    const std::vector<Column>& GetColumns() const { return m_columns; }
    // Keeps the selection and the mark where those rows still are.
    void SetRows(std::vector<Row> rows);
    const std::vector<Row>& GetRows() const { return m_rows; }
    int GetItemCount() const { return static_cast<int>(m_rows.size()); }
    std::string GetItemText(int row, int column) const;

    int GetMarked() const { return m_marked; }
    // kNone (or a row outside the list) marks none.
    void SetMarked(int row);

    int GetCurSel() const { return m_selection; }
    void SetCurSel(int row);

    // The user's selection: no echo, no notification.
    void SelectFromUser(int row);
    // The user's double-click or Enter on the row.
    void ActivateFromUser(int row);

private:
    bool Valid(int row) const { return row >= 0 && row < GetItemCount(); }

    std::vector<Column> m_columns;
    std::vector<Row> m_rows;
    int m_marked = kNone;
    int m_selection = kNone;
};

}  // namespace ui
