#pragma once

#include <cstddef>
#include <map>
#include <string>
#include <string_view>

#include "automation/CallStatus.h"

namespace jukebox {

// The jukebox's side door for tests: how often each member was called, how
// many of its objects are alive, and failures to inject. Shared by the
// program and every object it hands out.
class JukeboxProbe {
public:
    // Counts the call and throws AutomationError when a failure was asked
    // for this member (once).
    void Enter(std::string_view member);

    int Calls(const std::string& member) const;
    int TotalCalls() const;
    void ResetCalls() { m_calls.clear(); }

    // The next call of `member` throws AutomationError.
    void ThrowAt(const std::string& member) { m_throwAt = member; }
    // Every call of `member` fails with a failed status until cleared.
    void FailAlways(const std::string& member) { m_failing = member; }
    automation::CallStatus Status(std::string_view member) const;

    // Objects handed out and still alive (the application itself included).
    std::size_t LiveObjects() const { return m_live; }
    void Born() { ++m_live; }
    void Died() { --m_live; }

    // Without a connection-point container, or with one whose advise fails.
    bool withoutEvents = false;
    bool adviseFails = false;
    // The volume last asked for, before the jukebox clamps it.
    int lastVolumeAsked = -1;

private:
    // Looked up by the caller's view: a member name is copied only once.
    std::map<std::string, int, std::less<>> m_calls;
    std::string m_throwAt;
    std::string m_failing;
    std::size_t m_live = 0;
};

}  // namespace jukebox
