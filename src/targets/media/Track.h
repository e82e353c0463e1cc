#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

namespace media {

// One entry of a playlist: where its file is and what it is called.
struct Track {
    std::filesystem::path path;  // empty for a disc's track
    std::string uri;             // what plays a disc's track; empty for a file
    std::string name;            // UTF-8
    std::string author;          // UTF-8, empty when unknown
    std::int64_t lengthMs = 0;   // 0 when unknown
    std::string album;           // UTF-8, empty when unknown
};

}  // namespace media
