#pragma once

#include <functional>

#include "ui/EventLoop.h"
#include "ui/Window.h"

// A one-shot timer of the link on the window layer's event loop. The loop
// delivers timers to windows, so this is a window that is never shown: it
// only receives its own timer message.
class LinkTimer final : public ui::Window {
public:
    LinkTimer(ui::EventLoop& loop, std::function<void()> fire);
    ~LinkTimer() override;

    ui::WindowKind Kind() const override { return ui::WindowKind::Static; }

    // Fires once, after ms (at least 1); starting it again moves the time.
    void Start(int ms);
    void Stop();
    bool Running() const { return m_running; }

    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override;

private:
    ui::EventLoop& m_loop;
    std::function<void()> m_fire;
    bool m_running = false;
};
