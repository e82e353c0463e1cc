/*
 * Keeps one folder's playlists as a list with stable ids. Both scans let the library read the
 * folder and then call Take, which rebuilds the list and the file-to-id map together, so Find
 * answers from the last finished reading.
 */
#include "targets/jukebox/JukeboxSource.h"

namespace jukebox {

JukeboxSource::JukeboxSource(std::int32_t id, std::string name, std::filesystem::path folder)
    : m_id(id), m_name(std::move(name)), m_library(std::move(folder), true) {}

// The pointer reaches into m_playlists and is good only until the next Take replaces that vector;
// null means no playlist has the id.
const JukeboxPlaylist* JukeboxSource::Find(std::int32_t playlistId) const {
    for (const JukeboxPlaylist& playlist : m_playlists) {
        if (playlist.id == playlistId) {
            return &playlist;
        }
    }
    return nullptr;
}

void JukeboxSource::Scan() {
    m_library.Scan();
    Take();
}

void JukeboxSource::ScanInBackground(ui::EventLoop& loop, std::function<void()> changed) {
    m_library.ScanInBackground(loop, [this, changed = std::move(changed)] {
        // Taken before changed() runs, so the callback already sees the new list.
        Take();
        if (changed) {
            changed();
        }
    });
}

void JukeboxSource::Take() {
    std::vector<JukeboxPlaylist> playlists;
    std::shared_ptr<const media::Playlist> whole = m_library.WholeFolder();
    // Before a reading has produced one, an empty playlist stands in, so the first entry has
    // content to show.
    if (!whole) {
        auto empty = std::make_shared<media::Playlist>();
        empty->name = "Library";
        whole = std::move(empty);
    }
    playlists.push_back({kLibraryPlaylistId, std::move(whole)});
    std::map<std::filesystem::path, std::int32_t> ids;
    for (const auto& playlist : m_library.Playlists()) {
        const auto known = m_ids.find(playlist->file);
        // With files a and b as 2 and 3, replacing b by c gives c 4; b coming back gets 5.
        const std::int32_t id = known != m_ids.end() ? known->second : m_nextId++;
        ids.emplace(playlist->file, id);
        playlists.push_back({id, playlist});
    }
    // Files that went take their ids with them, so the ids kept never
    // outnumber the playlists; an id is never given again.
    m_ids = std::move(ids);
    m_playlists = std::move(playlists);
}

}  // namespace jukebox
