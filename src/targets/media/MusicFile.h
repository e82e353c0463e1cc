#pragma once

#include <filesystem>

namespace media {

// The music files the jukebox lists: known audio extensions, in any case.
class MusicFile {
public:
    static bool IsMusicName(const std::filesystem::path& path);
};

}  // namespace media
