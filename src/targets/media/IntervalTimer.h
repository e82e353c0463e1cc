#pragma once

#include <functional>

#include "ui/EventLoop.h"

namespace media {

// A periodic tick on the one thread without a window: a timer descriptor
// that the event loop watches. Idle until Start.
class IntervalTimer {
public:
    IntervalTimer(ui::EventLoop& loop, std::function<void()> tick);
    ~IntervalTimer();
    IntervalTimer(const IntervalTimer&) = delete;
    IntervalTimer& operator=(const IntervalTimer&) = delete;

    void Start(int periodMs);
    void Stop();
    bool IsRunning() const { return m_running; }

private:
    void Ready();

    ui::EventLoop& m_loop;
    std::function<void()> m_tick;
    int m_fd = -1;
    ui::EventLoop::WatchId m_watch = 0;
    bool m_running = false;
};

}  // namespace media
