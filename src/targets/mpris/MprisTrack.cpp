/*
 * Returns title and artist from the stored copy; either is an empty optional when the player named
 * none.
 */
#include "targets/mpris/MprisTrack.h"

namespace mpris {

automation::CallStatus MprisTrack::get_Name(std::optional<std::string>* name) {
    *name = m_info.title;
    return automation::CallStatus::Ok();
}

automation::CallStatus MprisTrack::get_Artist(std::optional<std::string>* artist) {
    *artist = m_info.artist;
    return automation::CallStatus::Ok();
}

}  // namespace mpris
