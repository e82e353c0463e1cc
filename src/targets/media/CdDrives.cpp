#include "targets/media/CdDrives.h"

namespace media {

int CdDrives::Subscribe(Listener listener) {
    const int id = m_nextId++;
    m_listeners.emplace(id, std::move(listener));
    return id;
}

void CdDrives::Unsubscribe(int id) {
    m_listeners.erase(id);
}

void CdDrives::NotifyChange(int drive) {
    // A copy: a listener may unsubscribe while it is told.
    const std::map<int, Listener> listeners = m_listeners;
    for (const auto& [id, listener] : listeners) {
        if (m_listeners.contains(id)) {
            listener(drive);
        }
    }
}

}  // namespace media
