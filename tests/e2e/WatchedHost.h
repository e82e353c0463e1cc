#pragma once

#include <functional>
#include <optional>
#include <string>

#include "ui/Host.h"

// A host that hands everything on to another and lets a test see each
// change of a window as it is made, not only when it looks.
class WatchedHost final : public ui::Host {
public:
    explicit WatchedHost(ui::Host& host) : m_host(host) {}

    // Called after the other host has mirrored the change.
    std::function<void(ui::Window&, ui::Change)> onChange;

    void WindowCreated(ui::Window& window) override { m_host.WindowCreated(window); }
    void WindowDestroyed(ui::Window& window) override { m_host.WindowDestroyed(window); }
    void WindowChanged(ui::Window& window, ui::Change change) override {
        m_host.WindowChanged(window, change);
        if (onChange) {
            onChange(window, change);
        }
    }
    void MessageBox(ui::Window* owner, const std::string& text) override {
        m_host.MessageBox(owner, text);
    }
    bool AskYesNo(ui::Window* owner, const std::string& text) override {
        return m_host.AskYesNo(owner, text);
    }
    std::optional<std::string> GetOpenFileName(ui::Window* owner, const std::string& filter,
                                               const std::string& defaultExtension) override {
        return m_host.GetOpenFileName(owner, filter, defaultExtension);
    }
    void FlushPaint() override { m_host.FlushPaint(); }

private:
    ui::Host& m_host;
};
