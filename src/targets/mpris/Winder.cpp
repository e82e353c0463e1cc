/*
 * Winds a player by one of two means, chosen anew at each Start: the Rate property, or a timer
 * whose ticks call Step to seek. Start ends the wind before it and sets m_direction only once the
 * new one is under way, so a failed Start leaves None. End undoes whichever means was in use.
 */
#include "targets/mpris/Winder.h"

#include <algorithm>

namespace mpris {

using automation::CallStatus;

Winder::Winder(PlayerLink& player)
    : m_player(player), m_timer(player.Bus().Loop(), [this] { Step(); }) {}

CallStatus Winder::Start(Direction direction) {
    End();
    if (direction == Direction::None) {
        return CallStatus::Ok();
    }
    const bool forward = direction == Direction::Forward;
    double limit = 1.0;
    const CallStatus read = m_player.GetDouble(PlayerLink::kPlayerInterface,
                                               forward ? "MaximumRate" : "MinimumRate", &limit);
    // A failed read ends the start only when the player is gone; otherwise seek steps take over.
    if (!read.Succeeded() && m_player.IsGone()) {
        return read;
    }
    // A player without the rate property plays at 1.0 only.
    const bool byRate = read.Succeeded() && (forward ? limit > 1.0 : limit <= -1.0);
    if (byRate) {
        // A MaximumRate of 2.0 gives min(4.0, 2.0) = 2.0; a MinimumRate of -8.0 gives max(-4.0,
        // -8.0) = -4.0.
        const double rate = forward ? std::min(kScanRate, limit) : std::max(-kScanRate, limit);
        CallStatus status = m_player.SetDouble(PlayerLink::kPlayerInterface, "Rate", rate);
        if (!status.Succeeded()) {
            return status;
        }
        m_byRate = true;
    } else {
        m_timer.Start(kStepMs);
    }
    m_direction = direction;
    return CallStatus::Ok();
}

void Winder::End() {
    m_timer.Stop();
    // Rate is written back only if Start changed it; winding by steps leaves it alone.
    if (m_byRate) {
        m_player.SetDouble(PlayerLink::kPlayerInterface, "Rate", 1.0);
        m_byRate = false;
    }
    m_direction = Direction::None;
}

void Winder::Step() {
    const std::int64_t step = m_direction == Direction::Reverse ? -kStepUs : kStepUs;
    if (!m_player.Seek(step).Succeeded()) {
        // A player that went or hangs is not asked again and again.
        m_timer.Stop();
        m_direction = Direction::None;
    }
}

}  // namespace mpris
