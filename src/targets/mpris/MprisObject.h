#pragma once

#include <memory>

#include "automation/CallStatus.h"
#include "targets/mpris/MprisJukebox.h"

namespace mpris {

// What every adapter object shares: the jukebox over the player, and the
// check that it may still be called.
class MprisObject {
public:
    explicit MprisObject(std::shared_ptr<MprisJukebox> jukebox) : m_jukebox(std::move(jukebox)) {}

protected:
    // A failed status once the player was let go or has left the bus.
    automation::CallStatus Enter() const;

    MprisJukebox& Box() const { return *m_jukebox; }
    const std::shared_ptr<MprisJukebox>& Shared() const { return m_jukebox; }
    PlayerLink& Player() const { return m_jukebox->Player(); }

private:
    std::shared_ptr<MprisJukebox> m_jukebox;
};

}  // namespace mpris
