#include "qt/QtEditMirror.h"

#include <QLineEdit>
#include <QSignalBlocker>

namespace qt {

QtEditMirror::QtEditMirror(QtHost& host, ui::Edit& edit, QWidget& parent, const DialogUnits& units)
    : QtMirror(host, edit, new QLineEdit(&parent), units), m_edit(edit) {
    auto* widget = static_cast<QLineEdit*>(Widget());
    widget->setReadOnly(edit.IsReadOnly());
    widget->setFrame(edit.HasStyle(resources::cs::Border));
    // A multi-line edit writes from its top line down, which keeps a status
    // line readable when the bottom of its page is cut off.
    const Qt::Alignment vertical =
        edit.HasStyle(resources::cs::MultiLine) ? Qt::AlignTop : Qt::AlignVCenter;
    const Qt::Alignment horizontal =
        edit.HasStyle(resources::cs::Center) ? Qt::AlignHCenter : Qt::AlignLeft;
    widget->setAlignment(horizontal | vertical);
    // Any change of the text but the model's own (shown with the signals
    // blocked): typing, pasting, or an assistive tool setting it.
    connect(widget, &QLineEdit::textChanged, this, [this](const QString& text) {
        const std::string typed = text.toStdString();
        if (typed == m_edit.GetWindowText()) {
            return;
        }
        UserAction([&typed](ui::Window& w) { static_cast<ui::Edit&>(w).TypeText(typed); },
                   ui::Change::Text);
    });
}

void QtEditMirror::Apply(ui::Change change) {
    auto* widget = static_cast<QLineEdit*>(Widget());
    if (widget == nullptr) {
        return;
    }
    if (change != ui::Change::Text) {
        QtMirror::Apply(change);
        return;
    }
    const QString text = QString::fromStdString(m_edit.GetWindowText());
    // Setting the same text again would move the user's cursor.
    if (widget->text() != text) {
        const QSignalBlocker blocker(widget);
        widget->setText(text);
        widget->setCursorPosition(0);
    }
}

}  // namespace qt
