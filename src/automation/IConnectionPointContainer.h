#pragma once

#include <memory>
#include <string>

#include "automation/CallStatus.h"
#include "automation/IConnectionPoint.h"

namespace automation {

// What an object with events answers when asked for its connection-point
// container: the connection point of each outgoing interface id.
class IConnectionPointContainer {
public:
    // The standard interface id of the container.
    static constexpr const char* kInterfaceId = "{B196B284-BAB4-101A-B69C-00AA00341D07}";

    virtual ~IConnectionPointContainer() = default;
    virtual CallStatus FindConnectionPoint(const std::string& interfaceId,
                                           std::shared_ptr<IConnectionPoint>* point) = 0;
};

}  // namespace automation
