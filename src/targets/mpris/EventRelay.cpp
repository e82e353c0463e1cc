/*
 * Passes one event on to the stored function and returns an empty value; another member, or
 * another kind of call, throws an AutomationError.
 */
#include "targets/mpris/EventRelay.h"

#include "itunes/ITunesIds.h"

namespace mpris {

automation::Variant EventRelay::Invoke(int dispid, automation::CallKind kind,
                                       std::span<const automation::Variant>) {
    if (dispid != itunes::kOnDatabaseChangedEvent || kind != automation::CallKind::Method) {
        throw automation::AutomationError("The sink has no such member.");
    }
    m_changed();
    return {};
}

}  // namespace mpris
