#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <vector>

#include "ui/EventLoop.h"
#include "ui/Window.h"

namespace ui {

// The event loop of the logic tests: time stands still until the test moves
// it, posted messages wait until the test delivers them, and descriptors
// are polled (for real) only when the test or a nested loop asks.
class ManualEventLoop : public EventLoop {
public:
    std::int64_t NowMs() const override { return m_now; }
    void Post(Window& target, const Message& message) override;
    void SetTimer(Window& target, std::uintptr_t id, unsigned periodMs) override;
    void KillTimer(Window& target, std::uintptr_t id) override;
    bool IsTimerSet(const Window& target, std::uintptr_t id) const override;
    WatchId Watch(int fd, Io io, std::function<void()> ready) override;
    void Unwatch(WatchId id) override;
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = -1) override;
    // Background work runs at once, work and done, inside the call, unless
    // the test holds it: then it waits until the test runs it.
    void RunInBackground(std::function<void()> work, std::function<void()> done) override;

    // Delivers posted messages, also those posted meanwhile, until none is left.
    // Returns how many were delivered.
    int DeliverPosted();
    std::size_t PostedCount() const { return m_posted.size(); }
    const std::deque<std::pair<Window::Handle, Message>>& Posted() const { return m_posted; }

    // Moves time on, firing every timer that falls due on the way (and
    // delivering posted messages after each tick).
    void Advance(int ms);
    // One tick of every timer of the window that is set, at once.
    void FireTimer(Window& target, std::uintptr_t id);

    // Polls the watched descriptors (waiting at most timeoutMs) and runs the
    // callbacks of the ready ones. Returns how many ran.
    int PollIo(int timeoutMs = 0);
    int WatchCount() const { return static_cast<int>(m_watches.size()); }

    // Actions for the next nested loops (a modal dialog, a message box that
    // the host runs as a loop, a waiting write): each nested loop runs the
    // first queued action once, before it waits.
    void QueueNestedAction(std::function<void()> action);

    // Held, background work waits (in order) for RunBackgroundWork, so a
    // test can look at what the loop does while it is not finished.
    void HoldBackgroundWork(bool hold) { m_holdWork = hold; }
    std::size_t PendingBackgroundWork() const { return m_work.size(); }
    // Runs the oldest waiting work and its done; false when none waits.
    bool RunBackgroundWork();
    int NestedLoopCount() const { return m_nestedLoops; }

private:
    struct Timer {
        Window::Handle window;
        const Window* key;
        std::uintptr_t id;
        unsigned period;
        std::int64_t next;
    };
    struct Watch_ {
        int fd;
        Io io;
        std::function<void()> ready;
    };

    std::int64_t m_now = 0;
    std::deque<std::pair<Window::Handle, Message>> m_posted;
    std::vector<Timer> m_timers;
    std::map<WatchId, Watch_> m_watches;
    WatchId m_nextWatch = 1;
    std::deque<std::function<void()>> m_nestedActions;
    int m_nestedLoops = 0;
    bool m_holdWork = false;
    std::deque<std::pair<std::function<void()>, std::function<void()>>> m_work;
};

}  // namespace ui
