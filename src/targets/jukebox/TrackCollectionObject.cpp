/*
 * Hands out the track count fixed at construction once Enter succeeds; on failure *count stays
 * untouched and the status goes back.
 */
#include "targets/jukebox/TrackCollectionObject.h"

namespace jukebox {

automation::CallStatus TrackCollectionObject::get_Count(std::int32_t* count) {
    automation::CallStatus status = Enter("Tracks.get_Count");
    if (status.Succeeded()) {
        *count = m_count;
    }
    return status;
}

}  // namespace jukebox
