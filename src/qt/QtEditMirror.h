#pragma once

#include "qt/QtMirror.h"
#include "ui/Edit.h"

namespace qt {

// An edit control; the read-only centred one shows a status line.
class QtEditMirror final : public QtMirror {
public:
    QtEditMirror(QtHost& host, ui::Edit& edit, QWidget& parent, const DialogUnits& units);

    void Apply(ui::Change change) override;

private:
    ui::Edit& m_edit;
};

}  // namespace qt
