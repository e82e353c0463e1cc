#pragma once

#include "itunes/IITTrack.h"
#include "targets/jukebox/JukeboxObject.h"
#include "targets/media/Playlist.h"

namespace jukebox {

class TrackObject : public itunes::IITTrack, private JukeboxObject {
public:
    // The track at index of the playlist, which it keeps (a playlist does
    // not change once made).
    TrackObject(std::shared_ptr<Jukebox> jukebox, std::shared_ptr<JukeboxProbe> probe,
                std::shared_ptr<const media::Playlist> playlist, std::size_t index)
        : JukeboxObject(std::move(jukebox), std::move(probe)),
          m_playlist(std::move(playlist)),
          m_index(index) {}

    automation::CallStatus get_Name(std::optional<std::string>* name) override;
    automation::CallStatus get_Artist(std::optional<std::string>* artist) override;

private:
    const media::Track& GetTrack() const { return m_playlist->tracks[m_index]; }

    std::shared_ptr<const media::Playlist> m_playlist;
    std::size_t m_index;
};

}  // namespace jukebox
