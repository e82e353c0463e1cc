/*
 * Keeps the list of event sinks, each under a cookie from a rising counter, and calls them in the
 * order they were added. A cookie is the only handle for removing a sink, and using one twice
 * throws.
 */
#include "automation/ConnectionPoint.h"

#include <algorithm>

namespace automation {

EventSource::Cookie ConnectionPoint::Advise(DispatchRef sink) {
    if (!sink) {
        throw AutomationError("Advise: the event sink is not an object.");
    }
    const Cookie cookie = m_nextCookie++;
    m_sinks.emplace_back(cookie, std::move(sink));
    return cookie;
}

void ConnectionPoint::Unadvise(Cookie cookie) {
    auto it = std::find_if(m_sinks.begin(), m_sinks.end(),
                           [&](const auto& entry) { return entry.first == cookie; });
    if (it == m_sinks.end()) {
        throw AutomationError("Unadvise: no connection has that cookie.");
    }
    m_sinks.erase(it);
}

bool ConnectionPoint::IsConnected(Cookie cookie) const {
    return std::any_of(m_sinks.begin(), m_sinks.end(),
                       [&](const auto& entry) { return entry.first == cookie; });
}

void ConnectionPoint::Fire(int dispid, std::span<const Variant> args) {
    // A copy, so that handlers may change the connections; the references
    // keep each sink alive through its own call.
    const std::vector<std::pair<Cookie, DispatchRef>> sinks = m_sinks;
    for (const auto& [cookie, sink] : sinks) {
        // A handler may have removed a later sink of the copy; that one is skipped. A sink added
        // meanwhile waits for the next event. An exception from Invoke ends the round.
        if (IsConnected(cookie)) {
            sink->Invoke(dispid, CallKind::Method, args);
        }
    }
}

}  // namespace automation
