/*
 * Answers the track collection interface with a count given at construction, while the jukebox and
 * probe go to the private JukeboxObject base, whose Enter gates the call.
 */
#pragma once

#include <cstdint>

#include "itunes/IITTrackCollection.h"
#include "targets/jukebox/JukeboxObject.h"

namespace jukebox {

class TrackCollectionObject : public itunes::IITTrackCollection, private JukeboxObject {
public:
    TrackCollectionObject(std::shared_ptr<Jukebox> jukebox, std::shared_ptr<JukeboxProbe> probe,
                          std::int32_t count)
        : JukeboxObject(std::move(jukebox), std::move(probe)), m_count(count) {}

    automation::CallStatus get_Count(std::int32_t* count) override;

private:
    std::int32_t m_count;
};

}  // namespace jukebox
