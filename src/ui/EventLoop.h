#pragma once

#include <cstdint>
#include <functional>

#include "ui/Message.h"

namespace ui {

class Window;

// The one thread's event loop. Implemented by the Qt host and, for tests,
// by ManualEventLoop, in which the test delivers time and readiness itself.
class EventLoop {
public:
    enum class Io { Read, Write };
    using WatchId = int;

    virtual ~EventLoop() = default;

    // Milliseconds on the loop's own monotonic clock.
    virtual std::int64_t NowMs() const = 0;

    // Delivered after the current handler returns, in posting order; dropped
    // if the window is gone by then.
    virtual void Post(Window& target, const Message& message) = 0;

    // WM_TIMER with the id every periodMs while set; setting it again restarts it.
    virtual void SetTimer(Window& target, std::uintptr_t id, unsigned periodMs) = 0;
    virtual void KillTimer(Window& target, std::uintptr_t id) = 0;
    virtual bool IsTimerSet(const Window& target, std::uintptr_t id) const = 0;

    // ready() runs on the loop's thread each time fd is readable (or writable).
    virtual WatchId Watch(int fd, Io io, std::function<void()> ready) = 0;
    virtual void Unwatch(WatchId id) = 0;

    // Runs work on a worker thread, one work after the other in the order
    // given, then done on the loop's thread as a posted message would run.
    // The work touches nothing that the loop's thread uses; what it reads
    // goes to done through what both hold. Works not begun when the loop
    // ends are dropped.
    virtual void RunInBackground(std::function<void()> work, std::function<void()> done) = 0;

    // Runs a nested loop, letting other events through, until done() holds or
    // timeoutMs (< 0: no limit) has passed. Returns done().
    virtual bool RunUntil(const std::function<bool()>& done, int timeoutMs = -1) = 0;
};

}  // namespace ui
