/*
 * Serves count and items from the stored list, without Enter(), so both still answer after the
 * player has gone.
 */
#include "targets/mpris/MprisPlaylistCollection.h"

#include "targets/mpris/MprisPlaylist.h"

namespace mpris {

automation::CallStatus MprisPlaylistCollection::get_Count(std::int32_t* count) {
    *count = static_cast<std::int32_t>(m_playlists.size());
    return automation::CallStatus::Ok();
}

automation::CallStatus MprisPlaylistCollection::get_Item(
    std::int32_t index, std::shared_ptr<itunes::IITPlaylist>* playlist) {
    // Indexes start at 1: index 1 gives element 0. The test for values below 1 comes first, so a
    // negative index never reaches the unsigned cast.
    if (index < 1 || static_cast<std::size_t>(index) > m_playlists.size()) {
        return automation::CallStatus::Failed("No playlist has that index.");
    }
    *playlist =
        std::make_shared<MprisPlaylist>(Shared(), m_playlists[static_cast<std::size_t>(index) - 1]);
    return automation::CallStatus::Ok();
}

}  // namespace mpris
