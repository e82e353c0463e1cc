#pragma once

#include <cstdint>

// What a key press on the PC's terminal stands for. The first twelve are the
// handheld's keys, in key-map order, so their value is their index.
enum class TerminalKey : std::uint8_t {
    NavUp,
    NavDown,
    NavLeft,
    NavRight,
    NavPress,
    JogUp,
    JogDown,
    JogPush,
    App1,
    App2,
    App3,
    App4,
    FullState,  // '0'
    Notes,      // 't'
    NextNotes,  // 'u'
    Leave,      // 'x'
    Quit,       // 'q', Ctrl-C, Ctrl-D
    Redraw,     // Ctrl-L
};

constexpr bool IsHandheldKey(TerminalKey key) {
    return key <= TerminalKey::App4;
}
