#pragma once

#include "automation/IConnectionPoint.h"
#include "targets/jukebox/JukeboxObject.h"

namespace jukebox {

// The connection point of the jukebox's events.
class ConnectionPointObject : public automation::IConnectionPoint, private JukeboxObject {
public:
    using JukeboxObject::JukeboxObject;

    automation::CallStatus Advise(automation::DispatchRef sink, std::uint32_t* cookie) override;
    automation::CallStatus Unadvise(std::uint32_t cookie) override;
};

}  // namespace jukebox
