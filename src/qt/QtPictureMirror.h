#pragma once

#include "qt/QtMirror.h"
#include "ui/Picture.h"

namespace qt {

// A picture: the model's pixels, scaled with the aspect kept.
class QtPictureMirror final : public QtMirror {
public:
    QtPictureMirror(QtHost& host, ui::Picture& picture, QWidget& parent, const DialogUnits& units);

    void Apply(ui::Change change) override;
    QWidget* FocusWidget() const override { return nullptr; }

private:
    ui::Picture& m_picture;
};

}  // namespace qt
