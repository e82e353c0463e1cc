/*
 * Extends the call history with a bounded list of opened paths and a view of the logged DISPIDs.
 */
#include "targets/slideshow/CallLog.h"

namespace slideshow {

std::vector<int> CallLog::Dispids() const {
    std::vector<int> ids;
    for (const Call& call : Calls()) {
        ids.push_back(call.dispid);
    }
    return ids;
}

void CallLog::NoteOpened(const std::string& path) {
    // The oldest path makes room, so a 65th leaves 64.
    if (m_opened.size() == kKeptFiles) {
        m_opened.pop_front();
    }
    m_opened.push_back(path);
}

void CallLog::Clear() {
    CallHistory::Clear();
    m_opened.clear();
}

}  // namespace slideshow
