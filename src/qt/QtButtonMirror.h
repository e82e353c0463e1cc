#pragma once

#include <QAbstractButton>

#include "qt/QtMirror.h"
#include "ui/Button.h"

namespace qt {

// A push button, default push button or automatic check box.
class QtButtonMirror final : public QtMirror {
public:
    QtButtonMirror(QtHost& host, ui::Button& button, QWidget& parent, const DialogUnits& units);

    void Apply(ui::Change change) override;

private:
    void ApplyLabel(QAbstractButton& widget) const;

    ui::Button& m_button;
};

}  // namespace qt
