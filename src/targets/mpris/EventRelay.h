#pragma once

#include <functional>
#include <span>

#include "automation/Dispatch.h"

namespace mpris {

// An event sink that hands the database-changed event to a function; other
// events it lets pass, and a call that is not an event it refuses.
class EventRelay : public automation::Dispatch {
public:
    explicit EventRelay(std::function<void()> changed) : m_changed(std::move(changed)) {}

    automation::Variant Invoke(int dispid, automation::CallKind kind,
                               std::span<const automation::Variant> args) override;

private:
    std::function<void()> m_changed;
};

}  // namespace mpris
