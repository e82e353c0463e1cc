#include "PageButtons.h"

#include <array>

namespace {

constexpr int kSourceBit = 0;
constexpr int kStartBit = 1;
constexpr int kPauseBit = 3;
constexpr int kRestartBit = 4;
// Only the PowerPoint page sets it, and there the source control is its
// "Open File..." button rather than a playlist list.
constexpr int kPowerPointBit = 11;

struct Place {
    int bit;
    const char* label;
    std::uint8_t code;
    TerminalKey key;
    char keyText;
};

// After the source and the Start / Pause / Restart place, in page order.
constexpr std::array<Place, 7> kOtherButtons = {{
    {2, "Close", 'E', TerminalKey::Close, 'e'},
    {5, "|<<", 'F', TerminalKey::First, 'f'},
    {8, "<<", 'P', TerminalKey::Previous, 'p'},
    {7, ">>", 'N', TerminalKey::Next, 'n'},
    {6, ">>|", 'L', TerminalKey::Last, 'l'},
    {9, "+", '+', TerminalKey::VolumeUp, '+'},
    {10, "-", '-', TerminalKey::VolumeDown, '-'},
}};

constexpr char kStartKey = 's';

bool Bit(std::uint32_t word, int bit) {
    return (word >> bit & 1U) != 0;
}

// Which button the start place shows: Restart wins over Pause over Start.
int StartBit(std::uint32_t status) {
    return Bit(status, kRestartBit) ? kRestartBit : Bit(status, kPauseBit) ? kPauseBit : kStartBit;
}

}  // namespace

PageButtons::Button PageButtons::StartPlace(std::uint32_t status) {
    switch (StartBit(status)) {
        case kRestartBit:
            return {"Restart", true, 'R', kStartKey};
        case kPauseBit:
            return {"Pause", true, 'W', kStartKey};
        default:
            return {"Start", Bit(status, kStartBit), 'S', kStartKey};
    }
}

std::vector<PageButtons::Button> PageButtons::Shown(std::uint32_t capabilities,
                                                    std::uint32_t status) {
    std::vector<Button> buttons;
    if (Bit(capabilities, kSourceBit)) {
        buttons.push_back({Bit(capabilities, kPowerPointBit) ? "Open File..." : "Playlist",
                           Bit(status, kSourceBit), 0, 0});
    }
    // The place is there when the page has the button that shows in it.
    if (Bit(capabilities, StartBit(status))) {
        buttons.push_back(StartPlace(status));
    }
    for (const Place& place : kOtherButtons) {
        if (Bit(capabilities, place.bit)) {
            buttons.push_back({place.label, Bit(status, place.bit), place.code, place.keyText});
        }
    }
    return buttons;
}

std::optional<PageButtons::Button> PageButtons::OnKey(TerminalKey key, std::uint32_t capabilities,
                                                      std::uint32_t status) {
    char wanted = 0;
    if (key == TerminalKey::StartPause) {
        wanted = kStartKey;
    }
    for (const Place& place : kOtherButtons) {
        if (place.key == key) {
            wanted = place.keyText;
        }
    }
    for (const Button& button : Shown(capabilities, status)) {
        if (wanted != 0 && button.key == wanted) {
            return button;
        }
    }
    return std::nullopt;
}
