#pragma once

#include "itunes/IITPlaylist.h"
#include "targets/mpris/MprisObject.h"

namespace mpris {

// One playlist of the player, or "Now Playing" for its queue.
class MprisPlaylist : public itunes::IITPlaylist, private MprisObject {
public:
    MprisPlaylist(std::shared_ptr<MprisJukebox> jukebox, MprisJukebox::Playlist playlist)
        : MprisObject(std::move(jukebox)), m_playlist(std::move(playlist)) {}

    const MprisJukebox::Playlist& Info() const { return m_playlist; }
    bool BelongsTo(const MprisJukebox& jukebox) const { return &Box() == &jukebox; }

    automation::CallStatus GetITObjectIDs(std::int32_t* sourceId, std::int32_t* playlistId,
                                          std::int32_t* trackId, std::int32_t* databaseId) override;
    automation::CallStatus get_Name(std::optional<std::string>* name) override;
    // "Now Playing" counts the queue; MPRIS tells no count for the player's
    // other playlists, so each counts as one track and is listed.
    automation::CallStatus get_Tracks(std::shared_ptr<itunes::IITTrackCollection>* tracks) override;

private:
    MprisJukebox::Playlist m_playlist;
};

}  // namespace mpris
