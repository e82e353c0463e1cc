#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace media {

// The title, artist and length an audio file's tags give, read with TagLib.
class TagReader {
public:
    struct Tags {
        std::string title;   // UTF-8; empty when the file has none
        std::string artist;  // UTF-8; empty when the file has none
        std::int64_t lengthMs = 0;
    };

    // Nothing when the file is not a regular file or not an audio file
    // TagLib can read (damaged, another format).
    static std::optional<Tags> Read(const std::filesystem::path& path);
};

}  // namespace media
