#include "link/SocketReaper.h"

#include <utility>

#include "link/CLinkSocket.h"

SocketReaper::Scope::Scope(std::shared_ptr<SocketReaper> reaper) : m_reaper(std::move(reaper)) {
    ++m_reaper->m_depth;
}

SocketReaper::Scope::~Scope() {
    if (--m_reaper->m_depth == 0) {
        // Moved out first: a destructor that ran a handler would find the
        // graveyard in a consistent state.
        std::vector<std::unique_ptr<CLinkSocket>> dead = std::move(m_reaper->m_graveyard);
        m_reaper->m_graveyard.clear();
    }
}

SocketReaper::~SocketReaper() = default;

void SocketReaper::Release(std::unique_ptr<CLinkSocket> socket) {
    if (!socket) {
        return;
    }
    socket->Close();
    if (m_depth > 0) {
        m_graveyard.push_back(std::move(socket));
    }
}
