/*
 * Answers for the playlists of one source by looking the source up by id at each call, so a rescan
 * shows at once in the count and the items. Outputs are written only on success.
 */
#include "targets/jukebox/PlaylistCollectionObject.h"

#include "targets/jukebox/PlaylistObject.h"

namespace jukebox {

automation::CallStatus PlaylistCollectionObject::get_Count(std::int32_t* count) {
    automation::CallStatus status = Enter("Playlists.get_Count");
    if (status.Succeeded()) {
        // A source that is not found counts as 0 playlists here, while get_Item fails for it.
        const JukeboxSource* source = Box()->FindSource(m_sourceId);
        *count = source != nullptr ? static_cast<std::int32_t>(source->Playlists().size()) : 0;
    }
    return status;
}

automation::CallStatus PlaylistCollectionObject::get_Item(
    std::int32_t index, std::shared_ptr<itunes::IITPlaylist>* playlist) {
    automation::CallStatus status = Enter("Playlists.get_Item");
    if (!status.Succeeded()) {
        return status;
    }
    const JukeboxSource* source = Box()->FindSource(m_sourceId);
    // Indexes start at 1: with three playlists, 1 to 3 are valid and 3 reads element 2.
    if (source == nullptr || index < 1 ||
        static_cast<std::size_t>(index) > source->Playlists().size()) {
        return automation::CallStatus::Failed("No playlist at that index.");
    }
    const JukeboxPlaylist& item = source->Playlists()[static_cast<std::size_t>(index - 1)];
    *playlist =
        std::make_shared<PlaylistObject>(Box(), Probe(), Jukebox::PlaylistId{m_sourceId, item.id});
    return status;
}

}  // namespace jukebox
