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

    // Runs a nested loop, letting other events through, until done() holds or
    // timeoutMs (< 0: no limit) has passed. Returns done().
    virtual bool RunUntil(const std::function<bool()>& done, int timeoutMs = -1) = 0;
};

}  // namespace ui
