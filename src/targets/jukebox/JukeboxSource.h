#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "targets/jukebox/JukeboxPlaylist.h"
#include "targets/media/Library.h"
#include "ui/EventLoop.h"

namespace jukebox {

// One music folder: the whole of it as the playlist "Library" first, then
// its playlist files in name order.
class JukeboxSource {
public:
    static constexpr std::int32_t kLibraryPlaylistId = 1;
    // The most audio files the "Library" playlist takes from one folder.
    static constexpr std::size_t kMaxTracks = media::Library::kMaxTracks;

    JukeboxSource(std::int32_t id, std::string name, std::filesystem::path folder);

    // Reads the folder again; a playlist keeps its id while its file stays.
    // A file that went and came back is a new playlist with a new id.
    void Scan();
    // The same on the loop's worker; changed() runs on the loop's thread
    // each time the playlists changed (the first reading shows what it
    // knows so far, then the whole).
    void ScanInBackground(ui::EventLoop& loop, std::function<void()> changed);
    const media::Library& GetLibrary() const { return m_library; }

    std::int32_t Id() const { return m_id; }
    const std::string& Name() const { return m_name; }
    const std::filesystem::path& Folder() const { return m_library.Folder(); }
    const std::vector<JukeboxPlaylist>& Playlists() const { return m_playlists; }
    const JukeboxPlaylist* Find(std::int32_t playlistId) const;

private:
    void Take();

    std::int32_t m_id;
    std::string m_name;
    media::Library m_library;
    std::vector<JukeboxPlaylist> m_playlists;
    std::map<std::filesystem::path, std::int32_t> m_ids;
    std::int32_t m_nextId = kLibraryPlaylistId + 1;
};

}  // namespace jukebox
