#pragma once

#include <string>
#include <vector>

#include "targets/media/Track.h"

namespace media {

// An optical drive and the audio tracks of the disc in it.
struct CdDrive {
    std::string name;    // "sr0"
    std::string device;  // "/dev/sr0"
    bool hasDisc = false;
    std::vector<Track> tracks;  // empty without a disc, or with no audio on it
};

}  // namespace media
