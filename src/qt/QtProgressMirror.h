#pragma once

#include "qt/QtMirror.h"
#include "ui/ProgressBar.h"

namespace qt {

// A progress bar: the model's range and position.
class QtProgressMirror final : public QtMirror {
public:
    QtProgressMirror(QtHost& host, ui::ProgressBar& bar, QWidget& parent, const DialogUnits& units);

    void Apply(ui::Change change) override;
    QWidget* FocusWidget() const override { return nullptr; }

private:
    ui::ProgressBar& m_bar;
};

}  // namespace qt
