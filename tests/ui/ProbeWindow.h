#pragma once

#include <functional>
#include <vector>

#include "ui/Window.h"

// A plain top-level window that records every message it receives; a test
// can act inside the handler through onMessage.
class ProbeWindow : public ui::Window {
public:
    ~ProbeWindow() override { DestroyWindow(); }

    ui::WindowKind Kind() const override { return ui::WindowKind::Static; }
    void Create(ui::Desktop& desktop) { CreateWindow(desktop, nullptr, 0, {}, 0, true, true); }
    using ui::Window::DestroyWindow;

    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override {
        received.push_back(message);
        if (onMessage) {
            onMessage(message);
        }
        result = 0;
        return true;
    }

    std::vector<ui::Message> received;
    std::function<void(const ui::Message&)> onMessage;
};
