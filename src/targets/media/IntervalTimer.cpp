/*
 * Runs a callback periodically from the event loop by watching a monotonic timerfd. Start arms it,
 * Stop disarms it, and without a descriptor both do nothing.
 */
#include "targets/media/IntervalTimer.h"

#include <sys/timerfd.h>
#include <unistd.h>

#include <cstdint>

namespace media {

IntervalTimer::IntervalTimer(ui::EventLoop& loop, std::function<void()> tick)
    : m_loop(loop), m_tick(std::move(tick)) {
    m_fd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    if (m_fd >= 0) {
        m_watch = m_loop.Watch(m_fd, ui::EventLoop::Io::Read, [this] { Ready(); });
    }
}

IntervalTimer::~IntervalTimer() {
    if (m_fd >= 0) {
        m_loop.Unwatch(m_watch);
        ::close(m_fd);
    }
}

void IntervalTimer::Start(int periodMs) {
    if (m_fd < 0) {
        return;
    }
    itimerspec spec{};
    spec.it_interval.tv_sec = periodMs / 1000;
    spec.it_interval.tv_nsec = static_cast<long>(periodMs % 1000) * 1000000;
    // The first tick comes after a full period; a zero it_value would disarm the timer. 2500 ms
    // gives 2 s and 500000000 ns.
    spec.it_value = spec.it_interval;
    m_running = ::timerfd_settime(m_fd, 0, &spec, nullptr) == 0;
}

void IntervalTimer::Stop() {
    if (m_fd < 0) {
        return;
    }
    const itimerspec off{};
    ::timerfd_settime(m_fd, 0, &off, nullptr);
    m_running = false;
}

void IntervalTimer::Ready() {
    std::uint64_t expirations = 0;
    // Reading clears the expiration count, so several missed periods yield one tick; a wake-up
    // after Stop yields none.
    if (::read(m_fd, &expirations, sizeof expirations) != sizeof expirations || !m_running) {
        return;
    }
    m_tick();
}

}  // namespace media
