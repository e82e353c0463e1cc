#pragma once

#include "itunes/IITPlaylist.h"
#include "targets/jukebox/JukeboxObject.h"

namespace jukebox {

// A playlist by its ids: what it holds is looked up at each call, so one
// that went with a rescan answers as gone.
class PlaylistObject : public itunes::IITPlaylist, private JukeboxObject {
public:
    PlaylistObject(std::shared_ptr<Jukebox> jukebox, std::shared_ptr<JukeboxProbe> probe,
                   Jukebox::PlaylistId id)
        : JukeboxObject(std::move(jukebox), std::move(probe)), m_id(id) {}

    const Jukebox::PlaylistId& Id() const { return m_id; }

    automation::CallStatus GetITObjectIDs(std::int32_t* sourceId, std::int32_t* playlistId,
                                          std::int32_t* trackId, std::int32_t* databaseId) override;
    automation::CallStatus get_Name(std::optional<std::string>* name) override;
    automation::CallStatus get_Tracks(std::shared_ptr<itunes::IITTrackCollection>* tracks) override;

private:
    // The playlist, or null with a failed status when it went.
    const JukeboxPlaylist* Find(automation::CallStatus& status) const;

    Jukebox::PlaylistId m_id;
};

}  // namespace jukebox
