/*
 * Answers ids and name from the copy made when the playlist was got, without asking the player.
 * Only get_Tracks needs a player that may still be called.
 */
#include "targets/mpris/MprisPlaylist.h"

#include "targets/mpris/MprisTrackCollection.h"

namespace mpris {

automation::CallStatus MprisPlaylist::GetITObjectIDs(std::int32_t* sourceId,
                                                     std::int32_t* playlistId,
                                                     std::int32_t* trackId,
                                                     std::int32_t* databaseId) {
    *sourceId = MprisJukebox::kSourceId;
    *playlistId = m_playlist.id;
    *trackId = 0;
    *databaseId = 0;
    return automation::CallStatus::Ok();
}

automation::CallStatus MprisPlaylist::get_Name(std::optional<std::string>* name) {
    *name = m_playlist.name;
    return automation::CallStatus::Ok();
}

automation::CallStatus MprisPlaylist::get_Tracks(
    std::shared_ptr<itunes::IITTrackCollection>* tracks) {
    automation::CallStatus status = Enter();
    if (!status.Succeeded()) {
        return status;
    }
    // The player's own playlists keep this 1 without a bus call. "Now Playing" asks for the queue
    // instead: twelve queued tracks give 12, an empty queue 0. An empty path marks it, besides its
    // id.
    std::int32_t count = 1;
    if (m_playlist.id == MprisJukebox::kNowPlayingId && m_playlist.path.empty()) {
        status = Player().GetQueueLength(&count);
    }
    if (status.Succeeded()) {
        *tracks = std::make_shared<MprisTrackCollection>(count);
    }
    return status;
}

}  // namespace mpris
