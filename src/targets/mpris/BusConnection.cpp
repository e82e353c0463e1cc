/*
 * Drives an sd-bus connection from the event loop. Once a bus is started, its descriptor and a
 * timer are watched; a wake runs Process, which hands out messages, then runs the deferred tasks,
 * then calls Rearm so that the watches match what sd-bus waits for next. Call sends a message and
 * turns the loop until the reply is in, except inside a handler, where m_inProcess sends it to
 * CallNow. After Close the calls fail at once, while the sd_bus object itself stays until the
 * destructor.
 */
#include "targets/mpris/BusConnection.h"

#include <poll.h>
#include <sys/timerfd.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <limits>

#include "targets/mpris/MessageRef.h"

namespace mpris {

// Both openers end here. On failure the half-made bus is let go; on success the connection takes
// over the caller's reference, which the destructor gives back. If Watch fails, the object is
// still returned, already closed, so callers test IsOpen besides null.
std::shared_ptr<BusConnection> BusConnection::Started(ui::EventLoop& loop, sd_bus* bus,
                                                      int result) {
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
        // Makes sd-bus say Hello and get a unique name from the bus; this has to be set before the
        // start.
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
    if (m_fd < 0 || m_timerFd < 0) {
        Close();
        return;
    }
    m_readWatch = m_loop.Watch(m_fd, ui::EventLoop::Io::Read, [this] { Process(); });
    m_timerWatch = m_loop.Watch(m_timerFd, ui::EventLoop::Io::Read, [this] {
        // The expiration count must be read away, or the descriptor stays readable and wakes the
        // loop again and again.
        std::uint64_t expirations = 0;
        [[maybe_unused]] const auto n = ::read(m_timerFd, &expirations, sizeof expirations);
        Process();
    });
    Rearm();
}

// May run more than once: ids go back to 0 and the timer to -1 as they are let go. m_fd belongs to
// sd-bus, so it is not closed here.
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
    const bool writing = events >= 0 && (events & POLLOUT) != 0;
    // The write watch lasts only while sd-bus has output waiting; a socket is writable most of the
    // time, so a standing watch would keep waking the loop.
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
    // Deferred tasks need a wake even when no message comes, so they make the timer go off at
    // once.
    if (!m_deferred.empty()) {
        usec = 0;
    } else if (sd_bus_get_timeout(m_bus, &usec) < 0) {
        usec = std::numeric_limits<std::uint64_t>::max();
    }
    if (usec != std::numeric_limits<std::uint64_t>::max()) {
        // A zero value would disarm the timer: the earliest moment instead.
        const std::uint64_t at = usec == 0 ? 1 : usec;
        // For example, 1500000 becomes 1 s and 500000000 ns. Without a deadline spec stays zero,
        // which disarms the timer.
        spec.it_value.tv_sec = static_cast<time_t>(at / 1000000);
        spec.it_value.tv_nsec = static_cast<long>(at % 1000000) * 1000;
    }
    ::timerfd_settime(m_timerFd, TFD_TIMER_ABSTIME, &spec, nullptr);
}

namespace {

struct PendingCall {
    bool answered = false;
    sd_bus_message* reply = nullptr;
};

int OnReply(sd_bus_message* reply, void* pending, sd_bus_error*) {
    auto* call = static_cast<PendingCall*>(pending);
    call->answered = true;
    // sd-bus drops its own reference after the callback, so Call needs one of its own.
    call->reply = sd_bus_message_ref(reply);
    return 0;
}

}  // namespace

int BusConnection::Call(sd_bus_message* call, sd_bus_message** reply, sd_bus_error* error) {
    if (!IsOpen()) {
        return -ENOTCONN;
    }
    if (m_inProcess) {
        return CallNow(call, reply, error);
    }
    PendingCall pending;
    sd_bus_slot* slot = nullptr;
    const int sent = sd_bus_call_async(m_bus, &slot, call, &OnReply, &pending, kCallTimeoutUs);
    if (sent < 0) {
        return sent;
    }
    Rearm();
    // sd-bus ends the wait with its own timeout error; the loop's bound is
    // only the backstop should the loop not hand the bus its turn.
    const auto backstop = std::chrono::steady_clock::now() +
                          std::chrono::microseconds(kCallTimeoutUs) + std::chrono::seconds(1);
    m_loop.RunUntil(
        [&] {
            return pending.answered || !IsOpen() || std::chrono::steady_clock::now() >= backstop;
        },
        static_cast<int>(10 * kCallTimeoutUs / 1000));
    // Unanswered, the call is given up: its reply, should it come, is dropped.
    sd_bus_slot_unref(slot);
    MessageRef answer;
    answer.m = pending.reply;
    NoteQueue();
    Rearm();
    if (!IsOpen() || sd_bus_is_open(m_bus) <= 0) {
        return -ECONNRESET;
    }
    if (!pending.answered) {
        return -ETIMEDOUT;
    }
    // An error reply also counts as answered. Its name gives the negative errno, with -EIO should
    // the copy yield none.
    if (const sd_bus_error* failed = sd_bus_message_get_error(answer.m); failed != nullptr) {
        const int result = sd_bus_error_copy(error, failed);
        return result < 0 ? result : -EIO;
    }
    *reply = sd_bus_message_ref(answer.m);
    return 1;
}

int BusConnection::CallNow(sd_bus_message* call, sd_bus_message** reply, sd_bus_error* error) {
    const int result = sd_bus_call(m_bus, call, kCallTimeoutUs, error, reply);
    NoteQueue();
    Rearm();
    return result;
}

void BusConnection::NoteQueue() {
    std::uint64_t queued = 0;
    if (m_bus != nullptr && sd_bus_get_n_queued_read(m_bus, &queued) >= 0 &&
        queued > m_mostQueued) {
        m_mostQueued = queued;
    }
}

void BusConnection::Defer(std::function<void()> task) {
    m_deferred.push_back(std::move(task));
    if (!m_inProcess) {
        Rearm();
    }
}

void BusConnection::Process() {
    // A handler that turns the loop can lead back here, and sd_bus_process cannot be entered a
    // second time.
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
    NoteQueue();
    m_inProcess = false;
    // The tasks may call out again, so they run outside the batch.
    std::deque<std::function<void()>> tasks;
    // Swapped out first, so that a task may defer another while this list is walked; the new one
    // waits in m_deferred for the next wake.
    tasks.swap(m_deferred);
    for (auto& task : tasks) {
        task();
    }
    Rearm();
}

}  // namespace mpris
