/*
 * Hands back the count fixed at construction, without asking the player.
 */
#include "targets/mpris/MprisTrackCollection.h"

namespace mpris {

automation::CallStatus MprisTrackCollection::get_Count(std::int32_t* count) {
    *count = m_count;
    return automation::CallStatus::Ok();
}

}  // namespace mpris
