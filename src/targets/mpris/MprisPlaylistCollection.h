#pragma once

#include <vector>

#include "itunes/IITPlaylistCollection.h"
#include "targets/mpris/MprisObject.h"

namespace mpris {

// The player's playlists as they were when the collection was got: one
// call to the player for the whole list, not one per item.
class MprisPlaylistCollection : public itunes::IITPlaylistCollection, private MprisObject {
public:
    MprisPlaylistCollection(std::shared_ptr<MprisJukebox> jukebox,
                            std::vector<MprisJukebox::Playlist> playlists)
        : MprisObject(std::move(jukebox)), m_playlists(std::move(playlists)) {}

    automation::CallStatus get_Count(std::int32_t* count) override;
    automation::CallStatus get_Item(std::int32_t index,
                                    std::shared_ptr<itunes::IITPlaylist>* playlist) override;

private:
    std::vector<MprisJukebox::Playlist> m_playlists;
};

}  // namespace mpris
