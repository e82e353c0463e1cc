#pragma once

#include <cstdint>
#include <string>

#include "resources/ResourceIds.h"

namespace ui {
class Dialog;
}

// The transport controls of the two music player pages and the status word
// bits that drive them.
namespace player {

constexpr int kFastReverseId = resources::IDC_PREVIOUS;  // "<<"
constexpr int kFastForwardId = resources::IDC_NEXT;      // ">>"
constexpr int kPreviousTrackId = resources::IDC_FIRST;   // "|<<"
constexpr int kNextTrackId = resources::IDC_LAST;        // ">>|"

constexpr std::uint32_t kListBit = 0x001;
constexpr std::uint32_t kPlayBit = 0x002;
constexpr std::uint32_t kStopBit = 0x004;
constexpr std::uint32_t kPauseBit = 0x008;
constexpr std::uint32_t kRestartBit = 0x010;
constexpr std::uint32_t kPreviousBit = 0x020;
constexpr std::uint32_t kNextBit = 0x040;
constexpr std::uint32_t kFastForwardBit = 0x080;
constexpr std::uint32_t kFastReverseBit = 0x100;
constexpr std::uint32_t kVolumeUpBit = 0x200;
constexpr std::uint32_t kVolumeDownBit = 0x400;

// The stored view word of a page ("<ShortName>View"): the player window
// shown at arrival, and full screen, which counts only with it.
constexpr std::uint32_t kShowPlayerView = 1;
constexpr std::uint32_t kFullScreenView = 2;

// Enables the list and the transport buttons by the word, shows exactly one
// of Start, Pause and Restart, puts the status text (handheld text) into the
// status line and repaints the page at once.
void UpdateControls(ui::Dialog& page, std::uint32_t word, const std::string& statusText);

// The view check boxes from a view word, and the word they show.
void ShowView(ui::Dialog& page, std::uint32_t view);
std::uint32_t CheckedView(const ui::Dialog& page);

}  // namespace player
