/*
 * Shows a model progress bar in a QProgressBar, which takes its range, position and accessible
 * name from the model; other changes go to the base mirror.
 */
#include "qt/QtProgressMirror.h"

#include <QProgressBar>

namespace qt {

QtProgressMirror::QtProgressMirror(QtHost& host, ui::ProgressBar& bar, QWidget& parent,
                                   const DialogUnits& units)
    : QtMirror(host, bar, new QProgressBar(&parent), units), m_bar(bar) {
    static_cast<QProgressBar*>(Widget())->setTextVisible(false);
}

void QtProgressMirror::Apply(ui::Change change) {
    auto* widget = static_cast<QProgressBar*>(Widget());
    if (widget == nullptr) {
        return;
    }
    switch (change) {
        case ui::Change::Text:
            widget->setAccessibleName(QString::fromStdString(m_bar.GetWindowText()));
            break;
        // With low and high both 0, the range becomes 0 to 1.
        case ui::Change::Content:
            // An empty range would make the bar busy; it shows empty instead.
            widget->setRange(m_bar.GetLow(), std::max(m_bar.GetHigh(), m_bar.GetLow() + 1));
            // Set after the range, because QProgressBar ignores a value outside its current range.
            widget->setValue(m_bar.GetPos());
            break;
        default:
            QtMirror::Apply(change);
            break;
    }
}

}  // namespace qt
