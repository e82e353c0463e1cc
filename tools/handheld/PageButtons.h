#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TerminalKey.h"

// The page's on-screen buttons as the handheld offers them: which ones the
// capability word gives the page, which of Start, Pause and Restart the
// status word shows, which are usable, and the action code each sends.
class PageButtons {
public:
    struct Button {
        std::string label;
        bool bEnabled = false;
        std::uint8_t code = 0;  // 0: a control that sends nothing (the source)
        char key = 0;           // the terminal key that presses it; 0: none
        bool operator==(const Button&) const = default;
    };

    // The one of Start, Pause and Restart that the status word shows
    // (Restart wins over Pause), with its code.
    static Button StartPlace(std::uint32_t status);
    // The buttons the capability word has, in page order.
    static std::vector<Button> Shown(std::uint32_t capabilities, std::uint32_t status);
    // The shown button that a button key presses; none when the page has no
    // such button.
    static std::optional<Button> OnKey(TerminalKey key, std::uint32_t capabilities,
                                       std::uint32_t status);
};
