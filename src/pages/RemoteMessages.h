#pragma once

#include <cstdint>

#include "ui/Message.h"

// Messages that the Setup page posts to the main window.

// wParam: page index 0..2; lParam: non-zero gives the page a tab, zero takes
// it away.
inline constexpr std::uint32_t WM_ACTIVATEPAGE = ui::WM_USER + 2;
// wParam: 0; lParam: non-zero ignores the handheld's leave notice.
inline constexpr std::uint32_t WM_SETIGNOREDISCONNECT = ui::WM_USER + 3;
