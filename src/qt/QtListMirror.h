#pragma once

#include "qt/QtMirror.h"
#include "ui/ListView.h"

namespace qt {

// A report list as a table with column headers: the model's rows, its mark
// in bold, its selection; the user's selection, double-click and Enter go
// back to the model.
class QtListMirror final : public QtMirror {
public:
    QtListMirror(QtHost& host, ui::ListView& list, QWidget& parent, const DialogUnits& units);

    void Apply(ui::Change change) override;

private:
    void ApplyItems();
    void ApplyMark();
    void ApplySelection();

    ui::ListView& m_list;
    bool m_applying = false;
};

}  // namespace qt
