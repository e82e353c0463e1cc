#pragma once

#include "automation/FullScreenWindow.h"
#include "ui/Window.h"

// A top-level window that hosts a control's view, as the player window does,
// and records what full screen it was asked for.
class TestFrame : public ui::Window, public automation::FullScreenWindow {
public:
    explicit TestFrame(ui::Desktop& desktop) {
        CreateWindow(desktop, nullptr, 0, {0, 0, 300, 120}, 0, true, true);
    }
    ~TestFrame() override { DestroyWindow(); }

    ui::WindowKind Kind() const override { return ui::WindowKind::Dialog; }
    void SetFullScreen(bool fullScreen) override {
        m_fullScreen = fullScreen;
        ++requests;
    }
    bool IsFullScreen() const override { return m_fullScreen; }

    int requests = 0;

private:
    bool m_fullScreen = false;
};
