/*
 * Adds and removes event sinks in the jukebox's own list. The object keeps none itself, so a
 * cookie stays valid with another connection point of the same jukebox.
 */
#include "targets/jukebox/ConnectionPointObject.h"

namespace jukebox {

automation::CallStatus ConnectionPointObject::Advise(automation::DispatchRef sink,
                                                     std::uint32_t* cookie) {
    automation::CallStatus status = Enter("Events.Advise");
    if (!status.Succeeded()) {
        return status;
    }
    if (Probe()->adviseFails || !sink) {
        return automation::CallStatus::Failed("The sink cannot be advised.");
    }
    *cookie = Box()->Events().Advise(std::move(sink));
    return status;
}

automation::CallStatus ConnectionPointObject::Unadvise(std::uint32_t cookie) {
    automation::CallStatus status = Enter("Events.Unadvise");
    if (!status.Succeeded()) {
        return status;
    }
    // The event list reports a failure by throwing, while this interface answers with a status, so
    // the error is translated here.
    try {
        Box()->Events().Unadvise(cookie);
    } catch (const automation::AutomationError& error) {
        return automation::CallStatus::Failed(error.Description());
    }
    return status;
}

}  // namespace jukebox
