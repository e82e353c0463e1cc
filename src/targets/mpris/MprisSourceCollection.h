/*
 * Declares a collection that stores no items of its own: it hands out a source over the shared
 * jukebox on each request.
 */
#pragma once

#include "itunes/IITSourceCollection.h"
#include "targets/mpris/MprisObject.h"

namespace mpris {

class MprisSourceCollection : public itunes::IITSourceCollection, private MprisObject {
public:
    using MprisObject::MprisObject;

    automation::CallStatus get_Count(std::int32_t* count) override;
    automation::CallStatus get_Item(std::int32_t index,
                                    std::shared_ptr<itunes::IITSource>* source) override;
};

}  // namespace mpris
