#include "targets/slideshow/CallLog.h"

#include <algorithm>

#include "automation/AutomationError.h"

namespace slideshow {

void CallLog::Record(ObjectType object, int dispid, automation::CallKind kind) {
    m_calls.push_back(Call{object, dispid, kind});
    if (m_countdown > 0 && --m_countdown == 0) {
        throw automation::AutomationError(m_failure);
    }
}

std::size_t CallLog::CountOf(ObjectType object) const {
    return static_cast<std::size_t>(std::count_if(
        m_calls.begin(), m_calls.end(), [&](const Call& call) { return call.object == object; }));
}

std::vector<int> CallLog::Dispids() const {
    std::vector<int> ids;
    for (const Call& call : m_calls) {
        ids.push_back(call.dispid);
    }
    return ids;
}

std::string CallLog::Describe() const {
    std::string text;
    for (const Call& call : m_calls) {
        text += (text.empty() ? "" : ", ") + std::string(ObjectTypeName(call.object)) + " " +
                std::to_string(call.dispid) + " " + automation::CallKindName(call.kind);
    }
    return text;
}

void CallLog::Clear() {
    m_calls.clear();
    m_opened.clear();
}

void CallLog::FailAtCall(std::size_t n, std::string description) {
    m_countdown = n;
    m_failure = std::move(description);
}

}  // namespace slideshow
