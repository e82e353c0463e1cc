/*
 * Shows the player as a source: its name is the player's identity, and its playlists are read from
 * the player on request.
 */
#include "targets/mpris/MprisSource.h"

#include "targets/mpris/MprisPlaylistCollection.h"

namespace mpris {

automation::CallStatus MprisSource::get_Name(std::optional<std::string>* name) {
    automation::CallStatus status = Enter();
    if (status.Succeeded()) {
        *name = Player().Identity();
    }
    return status;
}

automation::CallStatus MprisSource::get_Playlists(
    std::shared_ptr<itunes::IITPlaylistCollection>* playlists) {
    automation::CallStatus status = Enter();
    std::vector<MprisJukebox::Playlist> found;
    if (status.Succeeded()) {
        status = Box().Playlists(&found);
    }
    // The list moves into the collection, which then answers from it; a failure leaves the
    // caller's pointer alone.
    if (status.Succeeded()) {
        *playlists = std::make_shared<MprisPlaylistCollection>(Shared(), std::move(found));
    }
    return status;
}

}  // namespace mpris
