#pragma once

#include "qt/QtMirror.h"
#include "ui/Static.h"

namespace qt {

// Static text, a static icon or a group box.
class QtStaticMirror final : public QtMirror {
public:
    QtStaticMirror(QtHost& host, ui::Static& control, QWidget& parent, const DialogUnits& units);

    void Apply(ui::Change change) override;
    QWidget* FocusWidget() const override { return nullptr; }

private:
    ui::Static& m_static;
};

}  // namespace qt
