#pragma once

#include <cstdint>

#include "ui/Message.h"

// Messages between the program's own windows, always posted.

// To a player page from its player window or event sink: the playlists or a
// disc changed, so the page refills its playlist list. wParam, lParam: 0.
inline constexpr std::uint32_t WM_PLAYLISTSCHANGED = ui::WM_USER + 1;
// To the jukebox page from its event sink: the jukebox goes, so the page
// joins the one that answers now at its next poll. wParam, lParam: 0.
inline constexpr std::uint32_t WM_JUKEBOXQUITTING = ui::WM_USER + 4;

// From the Setup page to the main window:
// wParam: page index 0..2; lParam: non-zero gives the page a tab, zero takes
// it away.
inline constexpr std::uint32_t WM_ACTIVATEPAGE = ui::WM_USER + 2;
// wParam: 0; lParam: non-zero ignores the handheld's leave notice.
inline constexpr std::uint32_t WM_SETIGNOREDISCONNECT = ui::WM_USER + 3;
