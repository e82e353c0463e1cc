#pragma once

#include <utility>
#include <vector>

#include "ui/RecordingHost.h"

// A recording host that also keeps which window changed how, in order.
class ChangeLog : public ui::RecordingHost {
public:
    void WindowChanged(ui::Window& window, ui::Change change) override {
        ui::RecordingHost::WindowChanged(window, change);
        log.emplace_back(&window, change);
    }
    int Count(const ui::Window& window, ui::Change change) const {
        int n = 0;
        for (const auto& [w, c] : log) {
            n += (w == &window && c == change) ? 1 : 0;
        }
        return n;
    }

    std::vector<std::pair<const ui::Window*, ui::Change>> log;
};
