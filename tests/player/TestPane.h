#pragma once

#include "ui/Window.h"

// A window between the frame and the view, as a child pane would be.
class TestPane : public ui::Window {
public:
    explicit TestPane(ui::Window& parent) {
        CreateWindow(*parent.GetDesktop(), &parent, 7, {0, 0, 300, 120}, 0, true, true);
    }
    ~TestPane() override { DestroyWindow(); }
    ui::WindowKind Kind() const override { return ui::WindowKind::Static; }
};
