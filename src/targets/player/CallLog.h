#pragma once

#include <array>
#include <cstddef>

#include "targets/calls/CallHistory.h"
#include "targets/player/ObjectType.h"

namespace player {

// The player's side door for tests: the latest calls made on its objects
// (with a failure to inject at a chosen call), and how many of its objects
// are alive now.
class CallLog : public targets::CallHistory<ObjectType> {
public:
    // Kept by each object from its construction to its destruction.
    void Born(ObjectType object) { ++m_alive[Index(object)]; }
    void Died(ObjectType object) { --m_alive[Index(object)]; }
    std::size_t Alive(ObjectType object) const { return m_alive[Index(object)]; }
    // Every object but the player controls themselves.
    std::size_t ModelObjectsAlive() const;

private:
    static std::size_t Index(ObjectType object) { return static_cast<std::size_t>(object); }

    std::array<std::size_t, kObjectTypeCount> m_alive{};
};

}  // namespace player
