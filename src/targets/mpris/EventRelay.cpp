#include "targets/mpris/EventRelay.h"

#include "itunes/ITunesIds.h"

namespace mpris {

automation::Variant EventRelay::Invoke(int dispid, automation::CallKind kind,
                                       std::span<const automation::Variant>) {
    if (kind != automation::CallKind::Method) {
        throw automation::AutomationError("The sink has no such member.");
    }
    // Other events pass by unheard: a refusal would stop them before the
    // sinks advised after this one.
    if (dispid == itunes::kOnDatabaseChangedEvent) {
        m_changed();
    }
    return {};
}

}  // namespace mpris
