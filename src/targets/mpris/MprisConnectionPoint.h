#pragma once

#include "automation/IConnectionPoint.h"
#include "targets/mpris/MprisObject.h"

namespace mpris {

// The connection point of the database-changed event.
class MprisConnectionPoint : public automation::IConnectionPoint, private MprisObject {
public:
    using MprisObject::MprisObject;

    automation::CallStatus Advise(automation::DispatchRef sink, std::uint32_t* cookie) override;
    automation::CallStatus Unadvise(std::uint32_t cookie) override;
};

}  // namespace mpris
