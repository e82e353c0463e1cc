#pragma once

#include <cstdint>

#include "automation/CallStatus.h"
#include "automation/Variant.h"

namespace automation {

// One outgoing interface of an object reached through interface slots: the
// sinks advised here are called by member id when the object fires events.
class IConnectionPoint {
public:
    virtual ~IConnectionPoint() = default;
    virtual CallStatus Advise(DispatchRef sink, std::uint32_t* cookie) = 0;
    virtual CallStatus Unadvise(std::uint32_t cookie) = 0;
};

}  // namespace automation
