#pragma once

#include <cstdint>

#include "automation/Variant.h"

namespace automation {

// An object that fires events: a sink is a Dispatch whose members are the
// events' member ids, each called as a method with the event's arguments.
class EventSource {
public:
    using Cookie = std::uint32_t;

    virtual ~EventSource() = default;

    // Connects the sink; the cookie names the connection. A null sink throws
    // AutomationError.
    virtual Cookie Advise(DispatchRef sink) = 0;
    // Disconnects; an unknown cookie throws AutomationError.
    virtual void Unadvise(Cookie cookie) = 0;
};

}  // namespace automation
