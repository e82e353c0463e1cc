/*
 * Turns playback times and states into the short texts shown to the user.
 */
#include "targets/media/PlaybackText.h"

#include <algorithm>

namespace media {

std::string PlaybackText::Clock(std::int64_t ms) {
    // Fractions of a second are dropped and minutes do not roll over into hours: 125999 ms gives
    // "2:05" and 3600000 ms gives "60:00".
    const std::int64_t seconds = std::max<std::int64_t>(0, ms) / 1000;
    const std::string secs = std::to_string(seconds % 60);
    return std::to_string(seconds / 60) + ":" + (secs.size() < 2 ? "0" : "") + secs;
}

const char* PlaybackText::State(PlayState state) {
    switch (state) {
        case PlayState::Undefined:
            return "No playlist";
        case PlayState::Stopped:
            return "Stopped";
        case PlayState::Paused:
            return "Paused";
        case PlayState::Playing:
            return "Playing";
        case PlayState::ScanForward:
            return "Fast forward";
        case PlayState::ScanReverse:
            return "Fast reverse";
        case PlayState::MediaEnded:
            return "Media ended";
        case PlayState::Transitioning:
            return "Opening";
        case PlayState::Ready:
            return "Ready";
    }
    // Reached only by a value that is none of the enumerators.
    return "";
}

}  // namespace media
