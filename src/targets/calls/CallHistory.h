#pragma once

#include <algorithm>
#include <cstddef>
#include <deque>
#include <string>
#include <utility>

#include "automation/Dispatch.h"
#include "targets/calls/InjectedFailure.h"

namespace targets {

// A program's side door for tests: the calls made on any of its objects, in
// order, and a failure to inject at a chosen call. It keeps only the latest
// calls, so that a program that runs for hours (a page polls it several
// times a second) holds no more than a test reads. `Object` is the
// program's enum of object types, named by its ObjectTypeName.
template <typename Object>
class CallHistory {
public:
    static constexpr std::size_t kKeptCalls = 4096;

    struct Call {
        Object object;
        int dispid;
        automation::CallKind kind;
        friend bool operator==(const Call&, const Call&) = default;
    };

    // Made by each object before it answers; throws the injected failure
    // when this is the chosen call (the call is still logged).
    void Record(Object object, int dispid, automation::CallKind kind) {
        if (m_calls.size() == kKeptCalls) {
            m_calls.pop_front();
        }
        m_calls.push_back(Call{object, dispid, kind});
        ++m_total;
        m_failure.Count();
    }

    // Every call since the last Clear, also those no longer kept.
    std::size_t Total() const { return m_total; }
    // The kept calls (the latest kKeptCalls), oldest first; as the next two.
    const std::deque<Call>& Calls() const { return m_calls; }
    std::size_t CountOf(Object object) const {
        return static_cast<std::size_t>(
            std::count_if(m_calls.begin(), m_calls.end(),
                          [&](const Call& call) { return call.object == object; }));
    }
    // "Controls 62 get, Settings 113 get, ...", for messages.
    std::string Describe() const {
        std::string text;
        for (const Call& call : m_calls) {
            text += (text.empty() ? "" : ", ") + std::string(ObjectTypeName(call.object)) + " " +
                    std::to_string(call.dispid) + " " + automation::CallKindName(call.kind);
        }
        return text;
    }
    // Forgets the calls so far; a pending failure stays.
    void Clear() {
        m_calls.clear();
        m_total = 0;
    }

    // The n-th call from now (1: the next one) throws AutomationError with
    // the description instead of answering; once.
    void FailAtCall(std::size_t n, std::string description = "Injected failure.") {
        m_failure.Arm(n, std::move(description));
    }
    bool FailurePending() const { return m_failure.Pending(); }

private:
    std::deque<Call> m_calls;
    std::size_t m_total = 0;
    InjectedFailure m_failure;
};

}  // namespace targets
