#pragma once

#include "itunes/IITTrack.h"
#include "targets/jukebox/JukeboxObject.h"
#include "targets/media/Track.h"

namespace jukebox {

class TrackObject : public itunes::IITTrack, private JukeboxObject {
public:
    TrackObject(std::shared_ptr<Jukebox> jukebox, std::shared_ptr<JukeboxProbe> probe,
                media::Track track)
        : JukeboxObject(std::move(jukebox), std::move(probe)), m_track(std::move(track)) {}

    automation::CallStatus get_Name(std::optional<std::string>* name) override;
    automation::CallStatus get_Artist(std::optional<std::string>* artist) override;

private:
    media::Track m_track;
};

}  // namespace jukebox
