/*
 * Registers and removes event sinks in the event list of the shared jukebox. Advise needs a player
 * that may still be called and a sink that is not null; Unadvise leaves out the Enter() check.
 */
#include "targets/mpris/MprisConnectionPoint.h"

namespace mpris {

automation::CallStatus MprisConnectionPoint::Advise(automation::DispatchRef sink,
                                                    std::uint32_t* cookie) {
    automation::CallStatus status = Enter();
    if (!status.Succeeded()) {
        return status;
    }
    if (!sink) {
        return automation::CallStatus::Failed("The sink cannot be advised.");
    }
    *cookie = Box().Events().Advise(std::move(sink));
    return status;
}

automation::CallStatus MprisConnectionPoint::Unadvise(std::uint32_t cookie) {
    // A player that went still lets the sink go.
    try {
        // An AutomationError from the list becomes a failed status, as callers here expect a
        // status and not an exception.
        Box().Events().Unadvise(cookie);
    } catch (const automation::AutomationError& error) {
        return automation::CallStatus::Failed(error.Description());
    }
    return automation::CallStatus::Ok();
}

}  // namespace mpris
