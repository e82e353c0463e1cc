#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "targets/media/Playlist.h"
#include "targets/media/PlaylistEntry.h"
#include "targets/media/TagReader.h"

namespace media {

// The user's music library: the playlist files of one folder, in name
// order, with each entry's name and author from its file's tags, else from
// the playlist, else from the file name. A folder that does not exist is an
// empty library. At most kMaxPlaylists files are read.
class Library {
public:
    static constexpr std::size_t kMaxPlaylists = 1000;

    explicit Library(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    const std::filesystem::path& Folder() const { return m_folder; }

    // Reads the folder again. Tags of files unchanged since the last scan
    // are not read again.
    void Scan();

    const std::vector<std::shared_ptr<const Playlist>>& Playlists() const { return m_playlists; }
    // What the last scan could not read (too many playlists), or empty.
    const std::string& Problem() const { return m_problem; }

    // Reads one playlist file on its own, for the library or for a test.
    std::shared_ptr<const Playlist> ReadPlaylist(const std::filesystem::path& file);

    // The tags of a music file, read again only when its modification time
    // or size changed. What the last scan and the calls after it did not ask
    // for is forgotten at the next scan.
    const std::optional<TagReader::Tags>& TagsOf(const std::filesystem::path& path);

private:
    struct CachedTags {
        std::int64_t modified = 0;
        std::uintmax_t size = 0;
        std::optional<TagReader::Tags> tags;
    };

    Track MakeTrack(const PlaylistEntry& entry, const std::filesystem::path& folder);

    std::filesystem::path m_folder;
    std::vector<std::shared_ptr<const Playlist>> m_playlists;
    std::map<std::filesystem::path, CachedTags> m_tags;
    std::map<std::filesystem::path, CachedTags> m_previousTags;
    std::string m_problem;
};

}  // namespace media
