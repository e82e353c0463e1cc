#pragma once

#include "qt/QtMirror.h"
#include "ui/ComboBox.h"

namespace qt {

// A drop-down list. The template's height includes the dropped list, so
// the box itself is as high as the style makes a combo box.
class QtComboMirror final : public QtMirror {
public:
    QtComboMirror(QtHost& host, ui::ComboBox& combo, QWidget& parent, const DialogUnits& units);

    void Apply(ui::Change change) override;

protected:
    void ApplyGeometry() override;

private:
    ui::ComboBox& m_combo;
    bool m_applying = false;  // showing the model's state
};

}  // namespace qt
