#pragma once

#include <cstdint>
#include <memory>

#include "targets/media/Playlist.h"

namespace jukebox {

// A playlist as the jukebox lists it: an id that stays the same across
// rescans, and what it holds now.
struct JukeboxPlaylist {
    std::int32_t id = 0;
    std::shared_ptr<const media::Playlist> content;
};

}  // namespace jukebox
