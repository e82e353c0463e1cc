/*
 * Declares the automation object for a source, which holds the source's id rather than the source
 * itself, next to the shared jukebox and probe.
 */
#pragma once

#include "itunes/IITSource.h"
#include "targets/jukebox/JukeboxObject.h"

namespace jukebox {

class SourceObject : public itunes::IITSource, private JukeboxObject {
public:
    SourceObject(std::shared_ptr<Jukebox> jukebox, std::shared_ptr<JukeboxProbe> probe,
                 std::int32_t sourceId)
        : JukeboxObject(std::move(jukebox), std::move(probe)), m_sourceId(sourceId) {}

    automation::CallStatus get_Name(std::optional<std::string>* name) override;
    automation::CallStatus get_Playlists(
        std::shared_ptr<itunes::IITPlaylistCollection>* playlists) override;

private:
    // Fixed at construction and handed on to the playlist collection.
    std::int32_t m_sourceId;
};

}  // namespace jukebox
