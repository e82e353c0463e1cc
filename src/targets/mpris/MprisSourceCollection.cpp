/*
 * Presents the player as a collection with exactly one source. Both methods need a player that may
 * still be called.
 */
#include "targets/mpris/MprisSourceCollection.h"

#include "targets/mpris/MprisSource.h"

namespace mpris {

automation::CallStatus MprisSourceCollection::get_Count(std::int32_t* count) {
    automation::CallStatus status = Enter();
    if (status.Succeeded()) {
        *count = 1;
    }
    return status;
}

automation::CallStatus MprisSourceCollection::get_Item(std::int32_t index,
                                                       std::shared_ptr<itunes::IITSource>* source) {
    automation::CallStatus status = Enter();
    // A player that is gone is reported before a wrong index. Only index 1, the id of the single
    // source, is accepted.
    if (status.Succeeded() && index != MprisJukebox::kSourceId) {
        return automation::CallStatus::Failed("No source has that index.");
    }
    if (status.Succeeded()) {
        *source = std::make_shared<MprisSource>(Shared());
    }
    return status;
}

}  // namespace mpris
