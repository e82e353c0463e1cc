#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "targets/media/Track.h"

namespace media {

// A playlist of the library (one playlist file) or of a disc.
struct Playlist {
    std::string name;            // UTF-8
    std::filesystem::path file;  // empty for a disc
    std::vector<Track> tracks;
    // What could not be read of it, for the view; empty when all was read.
    std::string problem;
};

}  // namespace media
