/*
 * Shows a model list as a read-only table and reports the user's selection and activation back to
 * it. Apply sends each change to the method for items, mark or selection, or on to the base class.
 * ApplyItems makes new cells, which have neither bold type nor selection, so it ends by calling
 * the other two. The m_applying flag keeps a selection that comes from the model from being
 * reported as the user's.
 */
#include "qt/QtListMirror.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QSignalBlocker>
#include <QTableWidget>

namespace qt {

QtListMirror::QtListMirror(QtHost& host, ui::ListView& list, QWidget& parent,
                           const DialogUnits& units)
    : QtMirror(host, list, new QTableWidget(&parent), units), m_list(list) {
    auto* table = static_cast<QTableWidget*>(Widget());
    table->setFocusPolicy(Qt::StrongFocus);
    table->setSelectionBehavior(QAbstractItemView::SelectRows);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
    table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    table->setShowGrid(false);
    table->setWordWrap(false);
    table->verticalHeader()->hide();
    table->horizontalHeader()->setHighlightSections(false);
    table->horizontalHeader()->setStretchLastSection(true);
    connect(table, &QTableWidget::currentCellChanged, this, [this](int row) {
        // The current cell also changes on a sideways move: from column 0 to 1 in row 3 the row
        // still equals the model's selection, and nothing is sent.
        if (!m_applying && row != m_list.GetCurSel()) {
            // The Selection resync puts the table back on the model's row if the model did not
            // take the new one.
            UserAction([row](ui::Window& w) { static_cast<ui::ListView&>(w).SelectFromUser(row); },
                       ui::Change::Selection);
        }
    });
    // A double-click, or Enter on the current row.
    connect(table, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        const int row = index.row();
        UserAction([row](ui::Window& w) { static_cast<ui::ListView&>(w).ActivateFromUser(row); },
                   ui::Change::Selection);
    });
}

void QtListMirror::Apply(ui::Change change) {
    if (Widget() == nullptr) {
        return;
    }
    switch (change) {
        case ui::Change::Text:
            Widget()->setAccessibleName(QString::fromStdString(m_list.GetWindowText()));
            break;
        case ui::Change::Items:
            ApplyItems();
            break;
        case ui::Change::Content:
            ApplyMark();
            break;
        case ui::Change::Selection:
            ApplySelection();
            break;
        default:
            QtMirror::Apply(change);
            break;
    }
}

void QtListMirror::ApplyItems() {
    auto* table = static_cast<QTableWidget*>(Widget());
    const QSignalBlocker blocker(table);
    // The rollback restores the earlier value, not false, so the ApplySelection call at the end
    // leaves the flag set for the rest of this method.
    const QScopedValueRollback applying(m_applying, true);
    const auto& columns = m_list.GetColumns();
    QStringList headers;
    for (const auto& column : columns) {
        headers << QString::fromStdString(column.text);
    }
    table->setColumnCount(static_cast<int>(columns.size()));
    table->setHorizontalHeaderLabels(headers);
    // A column of no width of its own shares the room with the others like
    // it; one with a width keeps it.
    QHeaderView* header = table->horizontalHeader();
    bool sharing = false;
    for (int i = 0; i < static_cast<int>(columns.size()); ++i) {
        if (const int width = columns[static_cast<std::size_t>(i)].width; width > 0) {
            header->setSectionResizeMode(i, QHeaderView::Interactive);
            table->setColumnWidth(i, Units().ToPixels(ui::Rect{0, 0, width, 0}).width());
        } else {
            header->setSectionResizeMode(i, QHeaderView::Stretch);
            sharing = true;
        }
    }
    // The last column fills the leftover room only if no column stretches. With widths 40 and 60
    // the second grows; with 40 and 0 it stretches already.
    header->setStretchLastSection(!sharing);
    table->setRowCount(m_list.GetItemCount());
    for (int row = 0; row < m_list.GetItemCount(); ++row) {
        for (int column = 0; column < static_cast<int>(columns.size()); ++column) {
            // The table owns its items and deletes the one it replaces, so filling the same cells
            // again leaks nothing.
            table->setItem(
                row, column,
                new QTableWidgetItem(QString::fromStdString(m_list.GetItemText(row, column))));
        }
    }
    ApplyMark();
    ApplySelection();
}

// All rows are visited, not just the marked one, because the row that was marked before must lose
// its bold type.
void QtListMirror::ApplyMark() {
    auto* table = static_cast<QTableWidget*>(Widget());
    for (int row = 0; row < table->rowCount(); ++row) {
        for (int column = 0; column < table->columnCount(); ++column) {
            if (QTableWidgetItem* item = table->item(row, column)) {
                QFont font = table->font();
                font.setBold(row == m_list.GetMarked());
                item->setFont(font);
            }
        }
    }
}

void QtListMirror::ApplySelection() {
    auto* table = static_cast<QTableWidget*>(Widget());
    const QSignalBlocker blocker(table);
    const QScopedValueRollback applying(m_applying, true);
    const int row = m_list.GetCurSel();
    if (row < 0) {
        table->clearSelection();
        return;
    }
    // The arrow keys start from the current cell, so it has to move along with the highlighted
    // row.
    table->setCurrentCell(row, 0);
    table->selectRow(row);
    table->scrollToItem(table->item(row, 0));
}

}  // namespace qt
