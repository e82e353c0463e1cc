#include "ui/ManualEventLoop.h"

#include <poll.h>

#include <algorithm>

#include "ui/Diagnostics.h"

namespace ui {

void ManualEventLoop::Post(Window& target, const Message& message) {
    m_posted.emplace_back(target.GetHandle(), message);
}

void ManualEventLoop::SetTimer(Window& target, std::uintptr_t id, unsigned periodMs) {
    // Dropping the old entry first keeps one timer per window and id and restarts its period from
    // now.
    KillTimer(target, id);
    // A period of 0 becomes 1; otherwise the due time would not move and Advance would loop
    // forever.
    m_timers.push_back(Timer{target.GetHandle(), &target, id, std::max(1u, periodMs),
                             m_now + std::max(1u, periodMs)});
}

void ManualEventLoop::KillTimer(Window& target, std::uintptr_t id) {
    std::erase_if(m_timers, [&](const Timer& t) { return t.key == &target && t.id == id; });
}

bool ManualEventLoop::IsTimerSet(const Window& target, std::uintptr_t id) const {
    return std::any_of(m_timers.begin(), m_timers.end(), [&](const Timer& t) {
        // An address can be reused by a later window, so a matching key counts only while the
        // handle's own window lives.
        return t.key == &target && t.id == id && !t.window.expired();
    });
}

EventLoop::WatchId ManualEventLoop::Watch(int fd, Io io, std::function<void()> ready) {
    const WatchId id = m_nextWatch++;
    m_watches.emplace(id, Watch_{fd, io, std::move(ready)});
    return id;
}

void ManualEventLoop::Unwatch(WatchId id) {
    m_watches.erase(id);
}

int ManualEventLoop::DeliverPosted() {
    int delivered = 0;
    while (!m_posted.empty()) {
        // Copied and popped before sending, since the handler may post more messages and change
        // the queue.
        auto [handle, message] = m_posted.front();
        m_posted.pop_front();
        if (auto anchor = handle.lock(); anchor && *anchor != nullptr) {
            (*anchor)->SendMessage(message.message, message.wParam, message.lParam);
            ++delivered;
        }
    }
    return delivered;
}

void ManualEventLoop::FireTimer(Window& target, std::uintptr_t id) {
    if (IsTimerSet(target, id)) {
        target.SendMessage(WM_TIMER, id, 0);
    }
}

void ManualEventLoop::Advance(int ms) {
    const std::int64_t end = m_now + std::max(0, ms);
    for (;;) {
        auto due = std::min_element(m_timers.begin(), m_timers.end(),
                                    [](const Timer& a, const Timer& b) { return a.next < b.next; });
        if (due == m_timers.end() || due->next > end) {
            break;
        }
        m_now = due->next;
        // Rescheduled before the handler runs, because the handler may set or kill timers and
        // invalidate the iterator. A timer of period 20 due at 20 fires at 20 and 40 during
        // Advance(50) from 0, and is left due at 60.
        due->next += due->period;
        Window::Handle handle = due->window;
        const std::uintptr_t id = due->id;
        if (auto anchor = handle.lock(); anchor && *anchor != nullptr) {
            (*anchor)->SendMessage(WM_TIMER, id, 0);
        }
        DeliverPosted();
    }
    m_now = end;
}

int ManualEventLoop::PollIo(int timeoutMs) {
    if (m_watches.empty()) {
        return 0;
    }
    std::vector<pollfd> fds;
    std::vector<WatchId> ids;
    for (const auto& [id, w] : m_watches) {
        fds.push_back(pollfd{w.fd, static_cast<short>(w.io == Io::Read ? POLLIN : POLLOUT), 0});
        // Matches fds by position, so a result can be traced to its watch even after callbacks
        // change the map.
        ids.push_back(id);
    }
    // A timeout and a failed poll both count as nothing ready.
    if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) {
        return 0;
    }
    int ran = 0;
    for (size_t i = 0; i < fds.size(); ++i) {
        if (fds[i].revents == 0) {
            continue;
        }
        // A callback may unwatch others; run only those still watched.
        auto it = m_watches.find(ids[i]);
        if (it != m_watches.end()) {
            // Copied because the callback may unwatch itself, which would destroy the stored
            // function while it runs.
            std::function<void()> ready = it->second.ready;
            ready();
            ++ran;
        }
    }
    return ran;
}

void ManualEventLoop::QueueNestedAction(std::function<void()> action) {
    m_nestedActions.push_back(std::move(action));
}

bool ManualEventLoop::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    ++m_nestedLoops;
    if (!m_nestedActions.empty()) {
        // Taken off the queue before it runs, so a nested loop started by the action gets the next
        // one.
        std::function<void()> action = std::move(m_nestedActions.front());
        m_nestedActions.pop_front();
        action();
    }
    // Each round lets posted messages and ready descriptors through and moves
    // time on by a millisecond, so a bounded wait ends; an unbounded one with
    // nothing left to happen is a test fault, not a hang.
    const std::int64_t deadline = timeoutMs < 0 ? -1 : m_now + timeoutMs;
    int idleRounds = 0;
    while (!done()) {
        if (deadline >= 0 && m_now >= deadline) {
            return done();
        }
        const int work = DeliverPosted() + PollIo(1);
        Advance(1);
        // Ticks and messages handled inside Advance do not count as work, so an unbounded wait
        // gives up after 10001 idle rounds in a row even if timers fire.
        idleRounds = work > 0 ? 0 : idleRounds + 1;
        if (deadline < 0 && idleRounds > 10000) {
            ReportLayerError("a nested loop waits for something that never happens");
            return done();
        }
    }
    return true;
}

void ManualEventLoop::RunInBackground(std::function<void()> work, std::function<void()> done) {
    if (m_holdWork) {
        m_work.emplace_back(std::move(work), std::move(done));
        return;
    }
    work();
    done();
}

bool ManualEventLoop::RunBackgroundWork() {
    if (m_work.empty()) {
        return false;
    }
    auto [work, done] = std::move(m_work.front());
    m_work.pop_front();
    work();
    done();
    return true;
}

}  // namespace ui
