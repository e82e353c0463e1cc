#pragma once

#include <cstdint>
#include <string>

#include "targets/media/PlayState.h"

namespace media {

// How the players' own windows word playback for the user.
class PlaybackText {
public:
    // "m:ss"; a negative time reads as 0:00.
    static std::string Clock(std::int64_t ms);
    // "Playing", "Paused", "Fast forward", ...
    static const char* State(PlayState state);
};

}  // namespace media
