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
    // The page's on-screen buttons, by place.
    StartPause,  // 's': Start, Pause or Restart, as the status word shows
    Close,       // 'e'
    First,       // 'f': |<<
    Previous,    // 'p': <<
    Next,        // 'n': >>
    Last,        // 'l': >>|
    VolumeUp,    // '+'
    VolumeDown,  // '-'
};

constexpr bool IsHandheldKey(TerminalKey key) {
    return key <= TerminalKey::App4;
}

constexpr bool IsButtonKey(TerminalKey key) {
    return key >= TerminalKey::StartPause;
}
