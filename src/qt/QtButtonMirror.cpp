#include "qt/QtButtonMirror.h"

#include <QCheckBox>
#include <QIcon>
#include <QPushButton>
#include <QSignalBlocker>

#include "qt/QtIcon.h"

namespace qt {

namespace {

QAbstractButton* MakeButton(const ui::Button& button, QWidget& parent) {
    if (button.IsCheckBox()) {
        return new QCheckBox(&parent);
    }
    auto* push = new QPushButton(&parent);
    // Enter goes to the model, which clicks the default button itself.
    push->setAutoDefault(false);
    push->setDefault(button.IsDefault());
    return push;
}

}  // namespace

QtButtonMirror::QtButtonMirror(QtHost& host, ui::Button& button, QWidget& parent,
                               const DialogUnits& units)
    : QtMirror(host, button, MakeButton(button, parent), units), m_button(button) {
    auto* widget = static_cast<QAbstractButton*>(Widget());
    widget->setFocusPolicy(Qt::StrongFocus);
    const auto click = [this] {
        UserAction([](ui::Window& w) { static_cast<ui::Button&>(w).Click(); }, ui::Change::Checked);
    };
    if (!button.IsCheckBox()) {
        connect(widget, &QAbstractButton::clicked, this, click);
        return;
    }
    // A check box follows its state, not its clicks: an assistive tool's
    // toggle changes the state without a click. The model's own changes
    // are shown with the signals blocked.
    connect(widget, &QAbstractButton::toggled, this, [this, click](bool checked) {
        if (checked != m_button.GetCheck()) {
            click();
        }
    });
}

void QtButtonMirror::ApplyLabel(QAbstractButton& widget) const {
    const QString text = QString::fromStdString(m_button.GetWindowText());
    const QIcon icon = m_button.GetIconName().empty()
                           ? QIcon()
                           : ThemeIcon(QString::fromStdString(m_button.GetIconName()));
    // Without an icon the text shows; with one the text stays the button's
    // name and tip.
    widget.setIcon(icon);
    widget.setText(icon.isNull() ? text : QString());
    widget.setAccessibleName(icon.isNull() ? QString() : text);
    widget.setToolTip(icon.isNull() ? QString() : text);
}

void QtButtonMirror::Apply(ui::Change change) {
    auto* widget = static_cast<QAbstractButton*>(Widget());
    if (widget == nullptr) {
        return;
    }
    const QSignalBlocker blocker(widget);
    switch (change) {
        case ui::Change::Text:
        case ui::Change::Icon:
            ApplyLabel(*widget);
            break;
        case ui::Change::Checked:
            if (m_button.IsCheckBox()) {
                widget->setChecked(m_button.GetCheck());
            }
            break;
        default:
            QtMirror::Apply(change);
            break;
    }
}

}  // namespace qt
