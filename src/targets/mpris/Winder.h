#pragma once

#include <cstdint>

#include "targets/media/IntervalTimer.h"
#include "targets/mpris/PlayerLink.h"

namespace mpris {

// Fast forward and rewind on a player: a faster Rate where the player's
// MinimumRate and MaximumRate allow it, else Seek steps on a timer, until
// End.
class Winder {
public:
    enum class Direction { None, Forward, Reverse };

    static constexpr double kScanRate = 4.0;
    static constexpr int kStepMs = 250;
    // One step of kStepMs moves this far: kScanRate times the time.
    static constexpr std::int64_t kStepUs = 1000000;

    explicit Winder(PlayerLink& player);

    automation::CallStatus Start(Direction direction);
    // Back to the normal rate; the player's own state is left as it is.
    void End();
    Direction Winding() const { return m_direction; }
    bool BySteps() const { return m_timer.IsRunning(); }

private:
    void Step();

    PlayerLink& m_player;
    media::IntervalTimer m_timer;
    Direction m_direction = Direction::None;
    bool m_byRate = false;
};

}  // namespace mpris
