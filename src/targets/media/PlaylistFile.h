#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "targets/media/PlaylistEntry.h"

namespace media {

// Reads .m3u, .m3u8 and .pls playlists. What one file may hold is bounded:
// a longer file is read up to kMaxBytes, and entries past kMaxEntries are
// left out; either is said in `problem`.
class PlaylistFile {
public:
    static constexpr std::size_t kMaxBytes = 8 * 1024 * 1024;
    static constexpr std::size_t kMaxEntries = 20000;

    struct Contents {
        std::vector<PlaylistEntry> entries;
        std::string problem;  // empty when the whole file was read
    };

    // True for the extensions the library lists, in any case.
    static bool IsPlaylistName(const std::filesystem::path& path);

    // The file, checked first to be a regular file.
    static Contents Read(const std::filesystem::path& path);
    // Text of either kind; `pls` chooses the .pls reader.
    static Contents Parse(std::string_view text, bool pls);

    // A location resolved against the playlist's folder: file: URIs decoded,
    // relative paths joined, Windows separators turned around.
    static std::filesystem::path Resolve(const std::string& location,
                                         const std::filesystem::path& folder);
};

}  // namespace media
