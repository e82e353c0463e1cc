/*
 * Gives clients a source's playlists by count and index. It keeps only the source id beside the
 * shared jukebox and probe, so it holds no list that could go stale, and an index may mean another
 * playlist after a rescan.
 */
#pragma once

#include "itunes/IITPlaylistCollection.h"
#include "targets/jukebox/JukeboxObject.h"

namespace jukebox {

// The playlists of one source, as they are at each call.
class PlaylistCollectionObject : public itunes::IITPlaylistCollection, private JukeboxObject {
public:
    PlaylistCollectionObject(std::shared_ptr<Jukebox> jukebox, std::shared_ptr<JukeboxProbe> probe,
                             std::int32_t sourceId)
        : JukeboxObject(std::move(jukebox), std::move(probe)), m_sourceId(sourceId) {}

    automation::CallStatus get_Count(std::int32_t* count) override;
    automation::CallStatus get_Item(std::int32_t index,
                                    std::shared_ptr<itunes::IITPlaylist>* playlist) override;

private:
    std::int32_t m_sourceId;
};

}  // namespace jukebox
