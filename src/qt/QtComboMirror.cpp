#include "qt/QtComboMirror.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QScopedValueRollback>
#include <QSignalBlocker>

namespace qt {

QtComboMirror::QtComboMirror(QtHost& host, ui::ComboBox& combo, QWidget& parent,
                             const DialogUnits& units)
    : QtMirror(host, combo, new QComboBox(&parent), units), m_combo(combo) {
    auto* widget = static_cast<QComboBox*>(Widget());
    widget->setEditable(false);
    widget->setFocusPolicy(Qt::StrongFocus);
    // Any change of the selection but the model's own (shown with the
    // signals blocked): the mouse, the keys, an assistive tool.
    connect(widget, &QComboBox::currentIndexChanged, this, [this](int index) {
        if (index < 0 || index == m_combo.GetCurSel()) {
            return;
        }
        UserAction([index](ui::Window& w) { static_cast<ui::ComboBox&>(w).SelectFromUser(index); },
                   ui::Change::Selection);
    });
    // An assistive tool chooses an entry by selecting it in the list, which
    // the combo box itself does not take for a choice. Hovering and the
    // arrow keys in the open list move the list's current entry with its
    // selection, and are not a choice until clicked or entered.
    QAbstractItemView* view = widget->view();
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this, view] {
        auto* combo = static_cast<QComboBox*>(Widget());
        const QModelIndexList selected = view->selectionModel()->selectedIndexes();
        if (m_applying || combo == nullptr || selected.size() != 1) {
            return;
        }
        const int row = selected.front().row();
        if (row == combo->currentIndex() ||
            (view->isVisible() && row == view->currentIndex().row())) {
            return;
        }
        combo->hidePopup();
        combo->setCurrentIndex(row);
    });
}

void QtComboMirror::Apply(ui::Change change) {
    auto* widget = static_cast<QComboBox*>(Widget());
    if (widget == nullptr) {
        return;
    }
    const QSignalBlocker blocker(widget);
    const QScopedValueRollback applying(m_applying, true);
    switch (change) {
        case ui::Change::Items: {
            // While the model's redraw is off it holds the change back; here
            // the whole list is shown again.
            widget->clear();
            for (int i = 0; i < m_combo.GetCount(); ++i) {
                widget->addItem(QString::fromStdString(m_combo.GetLBText(i)));
            }
            widget->setCurrentIndex(m_combo.GetCurSel());
            break;
        }
        case ui::Change::Selection:
            widget->setCurrentIndex(m_combo.GetCurSel());
            break;
        default:
            QtMirror::Apply(change);
            break;
    }
}

void QtComboMirror::ApplyGeometry() {
    QWidget* widget = Widget();
    if (widget == nullptr) {
        return;
    }
    const QRect rect = Units().ToPixels(m_combo.GetWindowRect());
    widget->setGeometry(rect.x(), rect.y(), rect.width(), widget->sizeHint().height());
}

}  // namespace qt
