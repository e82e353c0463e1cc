#pragma once

#include "qt/QtMirror.h"
#include "qt/QtScreenWidget.h"
#include "ui/Screen.h"

namespace qt {

// A full-screen surface: its content, and the user's keys and clicks.
class QtScreenMirror final : public QtMirror {
public:
    QtScreenMirror(QtHost& host, ui::Screen& screen);
    ~QtScreenMirror() override;

    void Apply(ui::Change change) override;

protected:
    void ApplyGeometry() override {}
    void ApplyVisible() override;

private:
    QtScreenWidget* ScreenWidget() const { return static_cast<QtScreenWidget*>(Widget()); }

    ui::Screen& m_screen;
};

}  // namespace qt
