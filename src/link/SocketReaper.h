#pragma once

#include <memory>
#include <vector>

class CLinkSocket;

// Deferred deletion for the network link. Re-entry is real (a message box or
// a waiting write runs a nested loop), so a data connection closed while one
// of the link's handlers is still on the stack is kept here until the
// outermost handler has returned. The listening socket and its connections
// share one reaper; every handler holds a Scope, which also keeps the
// reaper itself alive after the listening socket is gone.
class SocketReaper {
public:
    class Scope {
    public:
        explicit Scope(std::shared_ptr<SocketReaper> reaper);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<SocketReaper> m_reaper;
    };

    SocketReaper() = default;
    ~SocketReaper();
    SocketReaper(const SocketReaper&) = delete;
    SocketReaper& operator=(const SocketReaper&) = delete;

    // Destroys the connection now, or when the outermost handler returns.
    void Release(std::unique_ptr<CLinkSocket> socket);
    bool InHandler() const { return m_depth > 0; }

    // Cleared when the listening socket is destroyed, so that its handler
    // that is still on the stack returns without touching it.
    bool ListenerAlive() const { return m_listenerAlive; }
    void ListenerGone() { m_listenerAlive = false; }

private:
    int m_depth = 0;
    bool m_listenerAlive = true;
    std::vector<std::unique_ptr<CLinkSocket>> m_graveyard;
};
