#pragma once

#include <memory>
#include <vector>

class WebConnection;

// Deferred deletion for the web link's connections, as SocketReaper does it
// for the net port's: a connection closed while one of the link's handlers
// is on the stack (a question or a box runs a nested loop) is destroyed once
// the outermost handler has returned.
class WebReaper {
public:
    class Scope {
    public:
        explicit Scope(std::shared_ptr<WebReaper> reaper);
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;

    private:
        std::shared_ptr<WebReaper> m_reaper;
    };

    WebReaper() = default;
    ~WebReaper();
    WebReaper(const WebReaper&) = delete;
    WebReaper& operator=(const WebReaper&) = delete;

    void Release(std::unique_ptr<WebConnection> connection);

    bool LinkAlive() const { return m_linkAlive; }
    void LinkGone() { m_linkAlive = false; }

private:
    int m_depth = 0;
    bool m_linkAlive = true;
    std::vector<std::unique_ptr<WebConnection>> m_graveyard;
};
