/*
 * Answers questions about one playlist from its pair of ids. Each method passes the status from
 * Enter to Find, which looks the playlist up again and returns null on either failure, so one
 * pointer test guards the outputs and the status is ready to return.
 */
#include "targets/jukebox/PlaylistObject.h"

#include "targets/jukebox/TrackCollectionObject.h"

namespace jukebox {

const JukeboxPlaylist* PlaylistObject::Find(automation::CallStatus& status) const {
    // A failure from Enter is kept as it is, not replaced by the message about a deleted playlist.
    if (!status.Succeeded()) {
        return nullptr;
    }
    const JukeboxPlaylist* playlist = Box()->FindPlaylist(m_id);
    if (playlist == nullptr) {
        status = automation::CallStatus::Failed("The playlist was deleted.");
    }
    return playlist;
}

// The database id packs both ids into one number: source 2 and playlist 3 give 2 << 16 | 3 =
// 131075. The track id is 0, as this is a playlist.
automation::CallStatus PlaylistObject::GetITObjectIDs(std::int32_t* sourceId,
                                                      std::int32_t* playlistId,
                                                      std::int32_t* trackId,
                                                      std::int32_t* databaseId) {
    automation::CallStatus status = Enter("Playlist.GetITObjectIDs");
    if (Find(status) != nullptr) {
        *sourceId = m_id.first;
        *playlistId = m_id.second;
        *trackId = 0;
        *databaseId = m_id.first << 16 | m_id.second;
    }
    return status;
}

automation::CallStatus PlaylistObject::get_Name(std::optional<std::string>* name) {
    automation::CallStatus status = Enter("Playlist.get_Name");
    if (const JukeboxPlaylist* playlist = Find(status)) {
        *name =
            playlist->content->name.empty() ? std::nullopt : std::optional(playlist->content->name);
    }
    return status;
}

automation::CallStatus PlaylistObject::get_Tracks(
    std::shared_ptr<itunes::IITTrackCollection>* tracks) {
    automation::CallStatus status = Enter("Playlist.get_Tracks");
    // The track count is taken now and handed over as a number; a later rescan does not change it
    // in that collection.
    if (const JukeboxPlaylist* playlist = Find(status)) {
        *tracks = std::make_shared<TrackCollectionObject>(
            Box(), Probe(), static_cast<std::int32_t>(playlist->content->tracks.size()));
    }
    return status;
}

}  // namespace jukebox
