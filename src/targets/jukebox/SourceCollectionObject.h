/*
 * Gives clients the jukebox's sources; it has no state beyond the shared base, so each call reads
 * the sources as they are then.
 */
#pragma once

#include "itunes/IITSourceCollection.h"
#include "targets/jukebox/JukeboxObject.h"

namespace jukebox {

class SourceCollectionObject : public itunes::IITSourceCollection, private JukeboxObject {
public:
    using JukeboxObject::JukeboxObject;

    automation::CallStatus get_Count(std::int32_t* count) override;
    automation::CallStatus get_Item(std::int32_t index,
                                    std::shared_ptr<itunes::IITSource>* source) override;
};

}  // namespace jukebox
