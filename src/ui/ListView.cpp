#include "ui/ListView.h"

namespace ui {

void ListView::SetColumns(std::vector<Column> columns) {
    if (columns == m_columns) {
        return;
    }
    m_columns = std::move(columns);
    Notify(Change::Items);
}

void ListView::SetRows(std::vector<Row> rows) {
    if (rows == m_rows) {
        return;
    }
    m_rows = std::move(rows);
    if (!Valid(m_selection)) {
        m_selection = kNone;
    }
    if (!Valid(m_marked)) {
        m_marked = kNone;
    }
    Notify(Change::Items);
}

std::string ListView::GetItemText(int row, int column) const {
    if (!Valid(row) || column < 0) {
        return {};
    }
    const Row& texts = m_rows[static_cast<std::size_t>(row)];
    return static_cast<std::size_t>(column) < texts.size() ? texts[static_cast<std::size_t>(column)]
                                                           : std::string();
}

void ListView::SetMarked(int row) {
    row = Valid(row) ? row : kNone;
    if (row == m_marked) {
        return;
    }
    m_marked = row;
    Notify(Change::Content);
}

void ListView::SetCurSel(int row) {
    row = Valid(row) ? row : kNone;
    if (row == m_selection) {
        return;
    }
    m_selection = row;
    Notify(Change::Selection);
}

void ListView::SelectFromUser(int row) {
    if (Usable()) {
        m_selection = Valid(row) ? row : kNone;
    }
}

void ListView::ActivateFromUser(int row) {
    if (!Usable() || !Valid(row)) {
        return;
    }
    m_selection = row;
    if (Window* parent = GetParent()) {
        parent->SendMessage(WM_NOTIFY, static_cast<WPARAM>(GetDlgCtrlID()), LVN_ITEMACTIVATE);
    }
}

}  // namespace ui
