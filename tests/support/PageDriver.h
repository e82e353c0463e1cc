#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <string_view>

#include "pages/CControlPage.h"
#include "ui/Button.h"
#include "ui/ManualEventLoop.h"

// What the page tests do to a page as its user and its handheld would.
namespace fixtures {

// Clicks a button that the user can click; a failure when it is hidden or
// disabled.
inline void Press(ui::Dialog& page, int id) {
    auto* button = page.Item<ui::Button>(id);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->IsWindowVisible() && button->IsWindowEnabled())
        << "button " << id << " cannot be clicked";
    button->Click();
}

// Each byte to the page as the handheld sent it.
inline void Bytes(CControlPage& page, std::string_view codes) {
    for (char code : codes) {
        page.OnLinkByte(static_cast<std::uint8_t>(code));
    }
}

// Runs the manual loop for real (descriptors such as the player's bus, its
// timers and watchers, posted messages) until the condition holds or ms of
// real time have passed; the condition at the end.
inline bool PumpUntil(ui::ManualEventLoop& loop, const std::function<bool()>& done, int ms) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!done()) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return done();
        }
        loop.PollIo(10);
        loop.DeliverPosted();
    }
    return true;
}

}  // namespace fixtures
