/*
 * Counts calls by member name and injects two kinds of failure: Enter throws once for an armed
 * name, while Status returns a failed status for its name on every call.
 */
#include "targets/jukebox/JukeboxProbe.h"

#include "automation/AutomationError.h"

namespace jukebox {

void JukeboxProbe::Enter(std::string_view member) {
    auto it = m_calls.find(member);
    if (it == m_calls.end()) {
        it = m_calls.emplace(std::string(member), 0).first;
    }
    ++it->second;
    // The count is already raised, so the failing call is included. The name is cleared before the
    // throw, which lets the next call of the same member through.
    if (!m_throwAt.empty() && member == m_throwAt) {
        m_throwAt.clear();
        throw automation::AutomationError("The jukebox failed in " + std::string(member) + ".");
    }
}

int JukeboxProbe::Calls(const std::string& member) const {
    const auto it = m_calls.find(member);
    return it == m_calls.end() ? 0 : it->second;
}

int JukeboxProbe::TotalCalls() const {
    int total = 0;
    for (const auto& [member, count] : m_calls) {
        total += count;
    }
    return total;
}

automation::CallStatus JukeboxProbe::Status(std::string_view member) const {
    if (!m_failing.empty() && member == m_failing) {
        return automation::CallStatus::Failed(std::string(member) + " failed.");
    }
    return automation::CallStatus::Ok();
}

}  // namespace jukebox
