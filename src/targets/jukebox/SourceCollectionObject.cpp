/*
 * Lists the jukebox's sources by count and by index, handing each out as a new object that carries
 * only the source's id. A failed call leaves the output untouched.
 */
#include "targets/jukebox/SourceCollectionObject.h"

#include "targets/jukebox/SourceObject.h"

namespace jukebox {

automation::CallStatus SourceCollectionObject::get_Count(std::int32_t* count) {
    automation::CallStatus status = Enter("Sources.get_Count");
    if (status.Succeeded()) {
        *count = static_cast<std::int32_t>(Box()->Sources().size());
    }
    return status;
}

automation::CallStatus SourceCollectionObject::get_Item(
    std::int32_t index, std::shared_ptr<itunes::IITSource>* source) {
    automation::CallStatus status = Enter("Sources.get_Item");
    if (!status.Succeeded()) {
        return status;
    }
    const auto& sources = Box()->Sources();
    // The lower bound is tested first, so a negative index never reaches the cast to an unsigned
    // type. Index 1 reads element 0.
    if (index < 1 || static_cast<std::size_t>(index) > sources.size()) {
        return automation::CallStatus::Failed("No source at that index.");
    }
    *source = std::make_shared<SourceObject>(Box(), Probe(),
                                             sources[static_cast<std::size_t>(index - 1)]->Id());
    return status;
}

}  // namespace jukebox
