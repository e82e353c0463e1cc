#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace media {

// The title, artist and length an audio file's tags give, read with TagLib.
class TagReader {
public:
    // What one file may cost: the bytes TagLib may read from it (a large
    // cover picture fits), the bytes of a text kept, the artists of a
    // Vorbis comment joined.
    static constexpr std::size_t kMaxReadBytes = 32u << 20;
    static constexpr std::size_t kMaxTextBytes = 4096;
    static constexpr std::size_t kMaxArtists = 32;

    struct Tags {
        std::string title;   // UTF-8; empty when the file has none
        std::string artist;  // UTF-8; empty when the file has none
        std::string album;   // UTF-8; empty when the file has none
        std::int64_t lengthMs = 0;
    };

    // Nothing when the file is not a regular file, does not start as a
    // music container does, is not an audio file TagLib can read (damaged,
    // another format), or costs more than the read budget. Texts longer
    // than kMaxTextBytes are cut.
    static std::optional<Tags> Read(const std::filesystem::path& path);
};

}  // namespace media
