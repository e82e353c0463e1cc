#pragma once

#include <span>

#include "automation/AutomationError.h"
#include "automation/CallStatus.h"
#include "automation/Dispatch.h"

namespace itunes {

// The first slots of every jukebox interface: the standard dispatch
// interface, so that any of its objects fits in a dispatch variant (a
// playlist is handed back to the jukebox that way). The page calls the
// jukebox through the interfaces' own slots only.
class IITDispatch : public automation::Dispatch {
public:
    automation::Variant Invoke(int, automation::CallKind,
                               std::span<const automation::Variant>) override {
        throw automation::AutomationError("The jukebox takes no late-bound calls.");
    }
};

}  // namespace itunes
