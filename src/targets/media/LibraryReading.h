#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "targets/files/FileStamp.h"
#include "targets/media/Playlist.h"
#include "targets/media/PlaylistEntry.h"
#include "targets/media/TagReader.h"

namespace media {

// What the readings of one music folder know, and the reading itself: the
// playlist files of the folder and, for a jukebox, every music file below
// it. A playlist file is parsed again only when its stamp changed, a music
// file's tags are read again only when its size or modification time did.
// It is used by one thread at a time (the loop's worker, or a test's), so
// it holds no lock; the library hands it over and takes it back.
class LibraryReading {
public:
    static constexpr std::size_t kMaxPlaylists = 1000;
    // The most music files the whole folder lists.
    static constexpr std::size_t kMaxTracks = 20000;

    LibraryReading(std::filesystem::path folder, bool wholeFolder)
        : m_folder(std::move(folder)), m_wholeFolder(wholeFolder) {}

    // Lists the folder and parses the playlist files that are new or
    // changed. Their tracks are named from what is known without reading a
    // music file: tags read before, the playlist, the file's name.
    void List();
    // Reads the tags of every listed track that are not known for the
    // file as it is now; a playlist whose tracks stay as they were keeps
    // its object.
    void Tag();

    // In name order.
    const std::vector<std::shared_ptr<const Playlist>>& Playlists() const { return m_playlists; }
    // Every music file below the folder, in path order, as the playlist
    // "Library"; null unless the whole folder is read.
    const std::shared_ptr<const Playlist>& WholeFolder() const { return m_whole; }
    // What the last listing could not read (too many playlists), or empty.
    const std::string& Problem() const { return m_problem; }
    // The last listing found no folder there (not yet made, or taken away).
    bool FolderMissing() const { return m_missing; }
    // How many times a playlist file was parsed, over all readings.
    std::size_t PlaylistReads() const { return m_playlistReads; }
    // How many times a music file's tags were read, over all readings.
    std::size_t TagReads() const { return m_tagReads; }

private:
    struct Known {
        std::optional<targetfiles::FileStamp> stamp;
        std::vector<PlaylistEntry> entries;
        std::string problem;
        std::shared_ptr<const Playlist> playlist;
    };
    struct CachedTags {
        std::int64_t modified = 0;
        std::uintmax_t size = 0;
        std::optional<TagReader::Tags> tags;
        bool looked = false;        // the file was looked at for these
        std::uint64_t reading = 0;  // the last Tag that asked for them
    };

    std::shared_ptr<const Playlist> Build(const std::filesystem::path& file, const Known& known,
                                          bool readTags);
    Track MakeTrack(const PlaylistEntry& entry, const std::filesystem::path& folder, bool readTags);
    Track MusicTrack(const std::filesystem::path& file, bool readTags);
    // The tags as known without looking at the file, or as the file is now.
    const std::optional<TagReader::Tags>* KnownTags(const std::filesystem::path& path);
    const std::optional<TagReader::Tags>& TagsOf(const std::filesystem::path& path);
    void Sort();

    std::filesystem::path m_folder;
    bool m_wholeFolder;
    std::map<std::filesystem::path, Known> m_known;
    std::vector<std::filesystem::path> m_musicFiles;
    std::string m_wholeProblem;
    std::map<std::filesystem::path, CachedTags> m_tags;
    std::uint64_t m_reading = 0;
    std::vector<std::shared_ptr<const Playlist>> m_playlists;
    std::shared_ptr<const Playlist> m_whole;
    std::string m_problem;
    bool m_missing = false;
    std::size_t m_playlistReads = 0;
    std::size_t m_tagReads = 0;
};

}  // namespace media
