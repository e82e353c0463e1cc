#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "targets/media/LibraryReading.h"
#include "targets/media/Playlist.h"
#include "ui/EventLoop.h"

namespace media {

// The user's music library: the playlist files of one folder, in name
// order, with each entry's name and author from its file's tags, else from
// the playlist, else from the file name; for a jukebox also every music
// file below the folder. A folder that does not exist is an empty library.
// At most kMaxPlaylists files are read. A reading after the first parses
// only the playlist files that changed and reads only the tags of music
// files that changed.
class Library {
public:
    static constexpr std::size_t kMaxPlaylists = LibraryReading::kMaxPlaylists;
    static constexpr std::size_t kMaxTracks = LibraryReading::kMaxTracks;

    explicit Library(std::filesystem::path folder, bool wholeFolder = false);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    const std::filesystem::path& Folder() const { return m_folder; }

    // Reads the folder again on this thread, for a test or a benchmark; not
    // while a reading in the background runs (it then only asks for one
    // more, as ScanInBackground does).
    void Scan();
    // Reads the folder again on the loop's worker, the lists changing on the
    // loop's thread only: changed() runs there each time they did. The first
    // reading shows the playlists as their files name them first, then with
    // their tags. A call while a reading runs asks for one more after it.
    void ScanInBackground(ui::EventLoop& loop, std::function<void()> changed);
    bool IsScanning() const { return m_busy; }

    const std::vector<std::shared_ptr<const Playlist>>& Playlists() const { return m_playlists; }
    // Every music file below the folder as one playlist; null unless the
    // library reads the whole folder, or before its first reading.
    const std::shared_ptr<const Playlist>& WholeFolder() const { return m_whole; }
    // What the last scan could not read (too many playlists), or empty.
    const std::string& Problem() const { return m_problem; }
    // The last reading found no folder there.
    bool FolderMissing() const { return m_missing; }
    // What a window showing the library tells of it, a line each: the
    // missing folder, what the last scan could not read; or empty.
    std::string Notes() const;
    // The side door: how many times a playlist file was parsed.
    std::size_t PlaylistReads() const { return m_playlistReads; }

private:
    void Take(const LibraryReading& reading);
    void Begin();

    std::filesystem::path m_folder;
    // Null while the worker holds it.
    std::shared_ptr<LibraryReading> m_reading;
    bool m_busy = false;
    bool m_again = false;
    ui::EventLoop* m_loop = nullptr;
    std::function<void()> m_changed;
    std::vector<std::shared_ptr<const Playlist>> m_playlists;
    std::shared_ptr<const Playlist> m_whole;
    std::string m_problem;
    bool m_missing = false;
    std::size_t m_playlistReads = 0;
    bool m_shown = false;  // a reading's lists were taken
    // Tells work that comes back whether the library is still there.
    std::shared_ptr<int> m_present = std::make_shared<int>(0);
};

}  // namespace media
