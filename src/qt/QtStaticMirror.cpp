/*
 * Shows a static control as a QGroupBox or a QLabel. MakeStatic picks the widget by control kind,
 * and Apply casts by the same kind, so the two must agree. Font and text changes are handled here;
 * the rest, and a missing widget, go to the base mirror.
 */
#include "qt/QtStaticMirror.h"

#include <QGroupBox>
#include <QLabel>

#include "qt/QtIcon.h"

namespace qt {

namespace {

QWidget* MakeStatic(const ui::Static& control, QWidget& parent) {
    if (control.ControlKind() == resources::ControlKind::GroupBox) {
        return new QGroupBox(&parent);
    }
    auto* label = new QLabel(&parent);
    // By default QLabel guesses the format, and text that looks like HTML would be shown as
    // markup.
    label->setTextFormat(Qt::PlainText);
    label->setAlignment((control.HasStyle(resources::cs::Right) ? Qt::AlignRight : Qt::AlignLeft) |
                        Qt::AlignTop);
    if (control.ControlKind() == resources::ControlKind::Icon) {
        label->setPixmap(IconPixmap(control.IconId()));
    }
    return label;
}

}  // namespace

QtStaticMirror::QtStaticMirror(QtHost& host, ui::Static& control, QWidget& parent,
                               const DialogUnits& units)
    : QtMirror(host, control, MakeStatic(control, parent), units), m_static(control) {}

void QtStaticMirror::Apply(ui::Change change) {
    QWidget* widget = Widget();
    if (widget != nullptr && change == ui::Change::Font) {
        // Built from the parent's font each time, so a height of 0 goes back to the parent's size
        // instead of keeping an earlier one.
        QFont font = widget->parentWidget() != nullptr ? widget->parentWidget()->font() : QFont();
        if (m_static.FontHeight() > 0) {
            font.setPixelSize(m_static.FontHeight());
        }
        font.setBold(m_static.FontBold());
        widget->setFont(font);
        return;
    }
    if (widget == nullptr || change != ui::Change::Text) {
        QtMirror::Apply(change);
        return;
    }
    const QString text = QString::fromStdString(m_static.GetWindowText());
    switch (m_static.ControlKind()) {
        case resources::ControlKind::GroupBox:
            static_cast<QGroupBox*>(widget)->setTitle(text);
            break;
        // An icon keeps its pixmap: setText on a QLabel would replace it.
        case resources::ControlKind::Icon:
            break;
        default:
            static_cast<QLabel*>(widget)->setText(text);
            break;
    }
}

}  // namespace qt
