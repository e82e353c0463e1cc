/*
 * Declares a track collection that is just a number, with no link to the player and no track
 * objects.
 */
#pragma once

#include <cstdint>

#include "itunes/IITTrackCollection.h"

namespace mpris {

// A playlist's tracks, only counted.
class MprisTrackCollection : public itunes::IITTrackCollection {
public:
    explicit MprisTrackCollection(std::int32_t count) : m_count(count) {}

    automation::CallStatus get_Count(std::int32_t* count) override;

private:
    std::int32_t m_count;
};

}  // namespace mpris
