/*
 * Guards the adapter's calls: being let go is tested first, so that reason wins when the player
 * has also left.
 */
#include "targets/mpris/MprisObject.h"

namespace mpris {

automation::CallStatus MprisObject::Enter() const {
    if (m_jukebox->IsLetGo()) {
        return automation::CallStatus::Failed("The player was let go.");
    }
    if (m_jukebox->Player().IsGone()) {
        return automation::CallStatus::Failed("The player has left the bus.");
    }
    return automation::CallStatus::Ok();
}

}  // namespace mpris
