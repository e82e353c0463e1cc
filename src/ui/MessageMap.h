#pragma once

#include <cstdint>
#include <span>

#include "ui/Message.h"

namespace ui {

// One row of a window's static message map: a message, for WM_COMMAND and
// WM_NOTIFY also a control id and notification code, and the handler.
template <class T>
struct MessageEntry {
    using Command = void (T::*)();
    using Handler = LRESULT (T::*)(WPARAM, LPARAM);

    std::uint32_t message;
    int id;
    int code;
    Command command;
    Handler handler;

    // WM_COMMAND from control id with a notification code (BN_CLICKED by default).
    static constexpr MessageEntry OnCommand(int id, Command fn, int code = 0) {
        return {WM_COMMAND, id, code, fn, nullptr};
    }
    // WM_NOTIFY from control id with a notification code.
    static constexpr MessageEntry OnNotify(int id, int code, Command fn) {
        return {WM_NOTIFY, id, code, fn, nullptr};
    }
    // Any other message, with its parameters.
    static constexpr MessageEntry OnMessage(std::uint32_t message, Handler fn) {
        return {message, 0, 0, nullptr, fn};
    }
};

// Looks the message up in the map and calls the first matching handler.
template <class T>
bool DispatchMessageMap(std::span<const MessageEntry<T>> map, T& self, const Message& m,
                        LRESULT& result) {
    for (const MessageEntry<T>& e : map) {
        if (e.message != m.message) {
            continue;
        }
        if (m.message == WM_COMMAND &&
            (e.id != LoWord(m.wParam) || e.code != static_cast<std::int16_t>(HiWord(m.wParam)))) {
            continue;
        }
        if (m.message == WM_NOTIFY && (e.id != static_cast<int>(m.wParam) || e.code != m.lParam)) {
            continue;
        }
        if (e.command != nullptr) {
            (self.*e.command)();
            result = 0;
        } else {
            result = (self.*e.handler)(m.wParam, m.lParam);
        }
        return true;
    }
    return false;
}

}  // namespace ui
