/*
 * Counts nested handler scopes and keeps connections released inside them, already shut, until the
 * outermost scope ends; outside a scope a released connection is destroyed at once.
 */
#include "link/WebReaper.h"

#include <utility>

#include "link/WebConnection.h"

WebReaper::Scope::Scope(std::shared_ptr<WebReaper> reaper) : m_reaper(std::move(reaper)) {
    ++m_reaper->m_depth;
}

WebReaper::Scope::~Scope() {
    if (--m_reaper->m_depth == 0) {
        // Moved out first, so a destructor that releases again does not touch the list being
        // emptied.
        std::vector<std::unique_ptr<WebConnection>> dead = std::move(m_reaper->m_graveyard);
        m_reaper->m_graveyard.clear();
    }
}

WebReaper::~WebReaper() = default;

void WebReaper::Release(std::unique_ptr<WebConnection> connection) {
    if (!connection) {
        return;
    }
    connection->Shut();
    if (m_depth > 0) {
        m_graveyard.push_back(std::move(connection));
    }
}
