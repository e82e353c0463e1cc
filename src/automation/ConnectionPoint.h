#pragma once

#include <span>
#include <utility>
#include <vector>

#include "automation/Dispatch.h"
#include "automation/EventSource.h"

namespace automation {

// The event source an application object embeds: it keeps the advised sinks
// and calls each of them when the application fires an event.
class ConnectionPoint : public EventSource {
public:
    Cookie Advise(DispatchRef sink) override;
    void Unadvise(Cookie cookie) override;

    // Calls member `dispid` of every sink connected now, in advise order. A
    // sink may advise or unadvise from inside its handler: one unadvised
    // meanwhile is skipped, one advised meanwhile hears the next event. A
    // sink's AutomationError reaches the caller and stops this event.
    void Fire(int dispid, std::span<const Variant> args = {});

    std::size_t SinkCount() const { return m_sinks.size(); }

private:
    bool IsConnected(Cookie cookie) const;

    std::vector<std::pair<Cookie, DispatchRef>> m_sinks;
    Cookie m_nextCookie = 1;
};

}  // namespace automation
