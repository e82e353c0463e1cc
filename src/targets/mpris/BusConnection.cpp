/*
 * Ties an sd-bus connection to the event loop through two descriptors, the bus's own and a timerfd
 * that stands for sd-bus's next timeout. A wake of either leads to Process, which handles a batch
 * of messages, then runs the deferred tasks and ends in Rearm. Rearm sets the write watch and the
 * timer anew from what sd-bus wants at that moment, so it has to follow whatever changes the bus's
 * queues. After Close the object stays usable, but IsOpen is false and Call fails.
 */
#include "targets/mpris/BusConnection.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <limits>

namespace mpris {

std::shared_ptr<BusConnection> BusConnection::Started(ui::EventLoop& loop, sd_bus* bus,
                                                      int result) {
    // A failed step can leave a bus object behind, so it is released here; sd_bus_unref accepts
    // null.
    if (result < 0 || bus == nullptr) {
        sd_bus_unref(bus);
        return nullptr;
    }
    sd_bus_set_method_call_timeout(bus, kCallTimeoutUs);
    return std::shared_ptr<BusConnection>(new BusConnection(loop, bus));
}

BusConnection::BusConnection(ui::EventLoop& loop, sd_bus* bus) : m_loop(loop), m_bus(bus) {
    Watch();
}

// The watches go first, because m_fd belongs to the bus and is closed with it.
BusConnection::~BusConnection() {
    Close();
    // Closing without a flush: a bus that no longer reads must not hold
    // the program at its end. Its names go with the connection.
    sd_bus_close_unref(m_bus);
}

std::shared_ptr<BusConnection> BusConnection::OpenSession(ui::EventLoop& loop) {
    sd_bus* bus = nullptr;
    const int result = sd_bus_open_user(&bus);
    return Started(loop, bus, result);
}

std::shared_ptr<BusConnection> BusConnection::Open(ui::EventLoop& loop,
                                                   const std::string& address) {
    sd_bus* bus = nullptr;
    int result = sd_bus_new(&bus);
    if (result >= 0) {
        result = sd_bus_set_address(bus, address.c_str());
    }
    if (result >= 0) {
        result = sd_bus_set_bus_client(bus, 1);
    }
    if (result >= 0) {
        result = sd_bus_start(bus);
    }
    return Started(loop, bus, result);
}

void BusConnection::Watch() {
    m_fd = sd_bus_get_fd(m_bus);
    m_timerFd = ::timerfd_create(CLOCK_MONOTONIC, TFD_NONBLOCK | TFD_CLOEXEC);
    // Failure here still leaves callers a connection object, one whose IsOpen is false.
    if (m_fd < 0 || m_timerFd < 0) {
        Close();
        return;
    }
    m_readWatch = m_loop.Watch(m_fd, ui::EventLoop::Io::Read, [this] { Process(); });
    m_timerWatch = m_loop.Watch(m_timerFd, ui::EventLoop::Io::Read, [this] {
        std::uint64_t expirations = 0;
        // A timerfd stays readable until its count is read.
        [[maybe_unused]] const auto n = ::read(m_timerFd, &expirations, sizeof expirations);
        Process();
    });
    Rearm();
}

void BusConnection::Close() {
    if (m_readWatch != 0) {
        m_loop.Unwatch(m_readWatch);
        m_readWatch = 0;
    }
    if (m_writeWatch != 0) {
        m_loop.Unwatch(m_writeWatch);
        m_writeWatch = 0;
    }
    if (m_timerWatch != 0) {
        m_loop.Unwatch(m_timerWatch);
        m_timerWatch = 0;
    }
    if (m_timerFd >= 0) {
        ::close(m_timerFd);
        m_timerFd = -1;
    }
    m_closed = true;
}

void BusConnection::Rearm() {
    if (!IsOpen()) {
        return;
    }
    const int events = sd_bus_get_events(m_bus);
    // A socket is writable nearly all the time, so it is watched for writing only while sd-bus has
    // output waiting.
    const bool writing = events >= 0 && (events & POLLOUT) != 0;
    if (writing && m_writeWatch == 0) {
        m_writeWatch = m_loop.Watch(m_fd, ui::EventLoop::Io::Write, [this] { Process(); });
    } else if (!writing && m_writeWatch != 0) {
        m_loop.Unwatch(m_writeWatch);
        m_writeWatch = 0;
    }

    // sd-bus tells an absolute time on the monotonic clock; zero means that
    // messages already wait in its queue (read during a call, say).
    std::uint64_t usec = std::numeric_limits<std::uint64_t>::max();
    itimerspec spec{};
    if (!m_deferred.empty()) {
        usec = 0;
    } else if (sd_bus_get_timeout(m_bus, &usec) < 0) {
        usec = std::numeric_limits<std::uint64_t>::max();
    }
    if (usec != std::numeric_limits<std::uint64_t>::max()) {
        // A zero value would disarm the timer: the earliest moment instead.
        const std::uint64_t at = usec == 0 ? 1 : usec;
        // 1500000 microseconds become 1 second and 500000000 nanoseconds.
        spec.it_value.tv_sec = static_cast<time_t>(at / 1000000);
        spec.it_value.tv_nsec = static_cast<long>(at % 1000000) * 1000;
    }
    ::timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

int BusConnection::Call(sd_bus_message* call, sd_bus_message** reply, sd_bus_error* error) {
    if (!IsOpen()) {
        return -ENOTCONN;
    }
    const int result = sd_bus_call(m_bus, call, kCallTimeoutUs, error, reply);
    // While waiting for its reply, sd_bus_call may queue other messages; the descriptor will not
    // announce those again, but the timer will.
    Rearm();
    return result;
}

void BusConnection::Defer(std::function<void()> task) {
    m_deferred.push_back(std::move(task));
    // Inside a batch no timer is needed, since Process runs the tasks right after it.
    if (!m_inProcess) {
        Rearm();
    }
}

void BusConnection::Process() {
    // A handler may lead back here. sd-bus refuses nested processing with an error, which would be
    // taken below for a lost bus.
    if (!IsOpen() || m_inProcess) {
        return;
    }
    m_inProcess = true;
    for (int i = 0; i < kBatch; ++i) {
        const int result = sd_bus_process(m_bus, nullptr);
        if (result < 0) {
            // The bus went away: calls fail from now on, nothing is watched.
            m_inProcess = false;
            Close();
            return;
        }
        if (result == 0) {
            break;
        }
    }
    m_inProcess = false;
    // The tasks may call out again, so they run outside the batch.
    std::deque<std::function<void()>> tasks;
    // A task that defers another fills the new queue, which waits for the next wake, so this loop
    // ends.
    tasks.swap(m_deferred);
    for (auto& task : tasks) {
        task();
    }
    Rearm();
}

}  // namespace mpris
