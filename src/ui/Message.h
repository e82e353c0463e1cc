#pragma once

#include <cstdint>

// Message numbers and codes as the window layer speaks them. Values follow
// the classic window system so that the message maps read the usual way.
namespace ui {

using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;

constexpr std::uint32_t WM_SIZE = 0x0005;  // lParam: MakeLParam(client width, height)
constexpr std::uint32_t WM_CLOSE = 0x0010;
constexpr std::uint32_t WM_NOTIFY = 0x004E;   // wParam: control id, lParam: notification code
constexpr std::uint32_t WM_KEYDOWN = 0x0100;  // wParam: key code (Key below)
constexpr std::uint32_t WM_COMMAND = 0x0111;  // wParam: MakeWParam(id, code), lParam: 0
constexpr std::uint32_t WM_SYSCOMMAND = 0x0112;
constexpr std::uint32_t WM_TIMER = 0x0113;  // wParam: timer id
constexpr std::uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr std::uint32_t WM_USER = 0x0400;

constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;

constexpr int BN_CLICKED = 0;
constexpr int CBN_SELCHANGE = 1;
constexpr int EN_CHANGE = 0x0300;
constexpr int TCN_SELCHANGE = -551;
constexpr int NM_DBLCLK = -3;
constexpr int LVN_ITEMACTIVATE = -114;

constexpr WPARAM SC_CLOSE = 0xF060;

enum ShowCommand {
    SW_HIDE = 0,
    SW_SHOWNORMAL = 1,
    SW_MAXIMIZE = 3,
    SW_SHOW = 5,
    SW_MINIMIZE = 6,
    SW_RESTORE = 9,
};

// Key codes delivered with WM_KEYDOWN.
enum Key {
    VK_BACK = 0x08,
    VK_TAB = 0x09,
    VK_RETURN = 0x0D,
    VK_ESCAPE = 0x1B,
    VK_SPACE = 0x20,
    VK_PRIOR = 0x21,
    VK_NEXT = 0x22,
    VK_END = 0x23,
    VK_HOME = 0x24,
    VK_LEFT = 0x25,
    VK_UP = 0x26,
    VK_RIGHT = 0x27,
    VK_DOWN = 0x28,
    // letters are their upper-case ASCII codes
};

constexpr WPARAM MakeWParam(int low, int high) {
    return (static_cast<WPARAM>(static_cast<std::uint16_t>(high)) << 16) |
           static_cast<std::uint16_t>(low);
}
constexpr LPARAM MakeLParam(int low, int high) {
    return static_cast<LPARAM>(MakeWParam(low, high));
}
constexpr int LoWord(WPARAM w) {
    return static_cast<std::uint16_t>(w & 0xFFFF);
}
constexpr int HiWord(WPARAM w) {
    return static_cast<std::uint16_t>((w >> 16) & 0xFFFF);
}

struct Message {
    std::uint32_t message = 0;
    WPARAM wParam = 0;
    LPARAM lParam = 0;
};

}  // namespace ui
