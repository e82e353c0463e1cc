/*
 * Answers for one source by its id, passing each call through Enter first and leaving the output
 * untouched when that fails.
 */
#include "targets/jukebox/SourceObject.h"

#include "targets/jukebox/PlaylistCollectionObject.h"

namespace jukebox {

automation::CallStatus SourceObject::get_Name(std::optional<std::string>* name) {
    automation::CallStatus status = Enter("Source.get_Name");
    if (status.Succeeded()) {
        // Looked up at each call; a source no longer found still succeeds, but with no name.
        const JukeboxSource* source = Box()->FindSource(m_sourceId);
        *name = source != nullptr ? std::optional<std::string>(source->Name()) : std::nullopt;
    }
    return status;
}

automation::CallStatus SourceObject::get_Playlists(
    std::shared_ptr<itunes::IITPlaylistCollection>* playlists) {
    automation::CallStatus status = Enter("Source.get_Playlists");
    if (status.Succeeded()) {
        *playlists = std::make_shared<PlaylistCollectionObject>(Box(), Probe(), m_sourceId);
    }
    return status;
}

}  // namespace jukebox
