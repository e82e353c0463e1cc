#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <string>

#include "ui/EventLoop.h"

namespace mpris {

// One connection to a D-Bus bus, driven by the event loop: its descriptor
// and its timeout are watched there, so every reply and signal is handled
// on the one thread, a slice at a time. Calls wait at most kCallTimeoutUs.
class BusConnection {
public:
    static constexpr std::uint64_t kCallTimeoutUs = 500000;
    // The most messages handled at one wake, so that a flood of signals
    // leaves the loop's other work its turn.
    static constexpr int kBatch = 64;

    // The user's session bus, or null when there is none (no error).
    static std::shared_ptr<BusConnection> OpenSession(ui::EventLoop& loop);
    // The bus at that address, or null when it cannot be reached.
    static std::shared_ptr<BusConnection> Open(ui::EventLoop& loop, const std::string& address);

    ~BusConnection();
    BusConnection(const BusConnection&) = delete;
    BusConnection& operator=(const BusConnection&) = delete;

    sd_bus* Bus() const { return m_bus; }
    ui::EventLoop& Loop() const { return m_loop; }
    bool IsOpen() const { return m_bus != nullptr && !m_closed; }

    // A method call whose reply is awaited in the event loop, so that what
    // the bus sends meanwhile is handled as it comes, not piled up in
    // sd-bus's read queue (a player flooding signals would fill it without
    // bound); other handlers run meanwhile. The result is as sd_bus_call's:
    // the reply, or the error with its errno (ETIMEDOUT once the bound is
    // spent).
    int Call(sd_bus_message* call, sd_bus_message** reply, sd_bus_error* error);
    // Runs after the messages of the current wake are handled (once per
    // request), so that a burst of signals gives one reaction.
    void Defer(std::function<void()> task);
    // Sees to it that what the bus holds or wants is watched again; called
    // after anything that may have read, queued or written messages.
    void Rearm();
    // Handles up to kBatch messages; what is left waits for the next wake.
    void Process();
    // True while Process hands messages over: a wait for a further message
    // cannot be done from there.
    bool IsProcessing() const { return m_inProcess; }
    // The side door: the most messages seen waiting in sd-bus's read queue.
    std::uint64_t MostQueued() const { return m_mostQueued; }

private:
    BusConnection(ui::EventLoop& loop, sd_bus* bus);
    // The connection over a started bus, or null (and the bus let go).
    static std::shared_ptr<BusConnection> Started(ui::EventLoop& loop, sd_bus* bus, int result);
    void Watch();
    void Close();
    // A call made while a message is being handled, when no further one can
    // be read in the loop: sd-bus's own wait.
    int CallNow(sd_bus_message* call, sd_bus_message** reply, sd_bus_error* error);
    void NoteQueue();

    ui::EventLoop& m_loop;
    sd_bus* m_bus;
    bool m_closed = false;
    int m_fd = -1;
    int m_timerFd = -1;
    ui::EventLoop::WatchId m_readWatch = 0;
    ui::EventLoop::WatchId m_writeWatch = 0;
    ui::EventLoop::WatchId m_timerWatch = 0;
    bool m_writing = false;
    bool m_inProcess = false;
    std::uint64_t m_mostQueued = 0;
    std::deque<std::function<void()>> m_deferred;
};

}  // namespace mpris
