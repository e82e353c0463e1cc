/*
 * Sums the live counts of all types, then takes off the Player entry.
 */
#include "targets/player/CallLog.h"

#include <numeric>

namespace player {

std::size_t CallLog::ModelObjectsAlive() const {
    return std::accumulate(m_alive.begin(), m_alive.end(), std::size_t{0}) -
           m_alive[Index(ObjectType::Player)];
}

}  // namespace player
