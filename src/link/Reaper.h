#pragma once

#include <memory>
#include <utility>
#include <vector>

// Deferred deletion of a link's connections. Re-entry is real (a message box,
// a question or a waiting write runs a nested loop), so a connection closed
// while one of the link's handlers is still on the stack is kept here until
// the outermost handler has returned. The link and its connections share one
// reaper; every handler holds a Scope, which also keeps the reaper itself
// alive after the link is gone.
template <class Connection>
class Reaper {
public:
    // Closes the descriptor and stops every handler; the object stays.
    using Stop = void (Connection::*)();

    class Scope {
    public:
        explicit Scope(std::shared_ptr<Reaper> reaper) : m_reaper(std::move(reaper)) {
            ++m_reaper->m_depth;
        }
        ~Scope() {
            if (--m_reaper->m_depth == 0) {
                // Moved out first: a destructor that ran a handler would find
                // the graveyard in a consistent state.
                std::vector<std::unique_ptr<Connection>> dead = std::move(m_reaper->m_graveyard);
                m_reaper->m_graveyard.clear();
            }
        }
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<Reaper> m_reaper;
    };

    explicit Reaper(Stop stop) : m_stop(stop) {}
    Reaper(const Reaper&) = delete;
    Reaper& operator=(const Reaper&) = delete;

    // Stops the connection and destroys it now, or when the outermost
    // handler returns.
    void Release(std::unique_ptr<Connection> connection) {
        if (!connection) {
            return;
        }
        ((*connection).*m_stop)();
        if (m_depth > 0) {
            m_graveyard.push_back(std::move(connection));
        }
    }

    // Cleared when the link is destroyed, so that its handler that is still
    // on the stack returns without touching it.
    bool OwnerAlive() const { return m_ownerAlive; }
    void OwnerGone() { m_ownerAlive = false; }

private:
    Stop m_stop;
    int m_depth = 0;
    bool m_ownerAlive = true;
    std::vector<std::unique_ptr<Connection>> m_graveyard;
};
