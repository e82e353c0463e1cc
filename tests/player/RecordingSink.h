/*
 * Stores each event's DISPID with its own copy of the arguments, since the span need not outlive
 * the call, and answers with an empty Variant. Events stay in arrival order, and CountOf scans
 * them all.
 */
#pragma once

#include <span>
#include <vector>

#include "automation/Dispatch.h"

// An event sink that keeps what it heard.
class RecordingSink : public automation::Dispatch {
public:
    struct Event {
        int dispid;
        std::vector<automation::Variant> args;
    };
    automation::Variant Invoke(int dispid, automation::CallKind,
                               std::span<const automation::Variant> args) override {
        events.push_back({dispid, {args.begin(), args.end()}});
        return {};
    }
    int CountOf(int dispid) const {
        int count = 0;
        for (const Event& event : events) {
            count += event.dispid == dispid ? 1 : 0;
        }
        return count;
    }
    std::vector<Event> events;
};
