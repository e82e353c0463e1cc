#include "qt/QtComboMirror.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace qt {

QtComboMirror::QtComboMirror(QtHost& host, ui::ComboBox& combo, QWidget& parent,
                             const DialogUnits& units)
    : QtMirror(host, combo, new QComboBox(&parent), units), m_combo(combo) {
    auto* widget = static_cast<QComboBox*>(Widget());
    widget->setEditable(false);
    widget->setFocusPolicy(Qt::StrongFocus);
    connect(widget, &QComboBox::activated, this, [this](int index) {
        UserAction([index](ui::Window& w) { static_cast<ui::ComboBox&>(w).SelectFromUser(index); },
                   ui::Change::Selection);
    });
}

void QtComboMirror::Apply(ui::Change change) {
    auto* widget = static_cast<QComboBox*>(Widget());
    if (widget == nullptr) {
        return;
    }
    const QSignalBlocker blocker(widget);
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
