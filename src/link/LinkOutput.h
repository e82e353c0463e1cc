#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <vector>

#include "link/LinkTimer.h"
#include "ui/EventLoop.h"

// The bytes on their way out of one descriptor (the data connection or the
// serial port). A write never waits: what the descriptor does not take at
// once waits here, bounded, and goes out as the event loop finds the
// descriptor writable. Each write has a time bound, counted from when it is
// first in line; a write that is not out by then has failed, and whatever
// the other side has not taken of it is dropped.
class LinkOutput {
public:
    // One system call: the number of bytes taken, or -1 with errno set.
    using Sender = std::function<long(const std::uint8_t*, std::size_t)>;
    // A failure found while no write was being made (the time bound ran
    // out, or a later write call failed); may destroy this object.
    using Failed = std::function<void(int error)>;
    struct Limits {
        std::size_t maxWaiting;  // bytes; a write that would pass it fails
        int msPerByte;
        int minMs;
        int maxMs;
    };

    LinkOutput(ui::EventLoop& loop, int fd, Limits limits, Sender send, Failed failed);
    ~LinkOutput();
    LinkOutput(const LinkOutput&) = delete;
    LinkOutput& operator=(const LinkOutput&) = delete;

    // Queues the bytes. Unless more follows (a frame's header before its
    // payload, or the frames of one group: all are one write then), writes
    // everything waiting with one call; no bytes and no more ends an open
    // write. False when that call failed (everything waiting is dropped) or
    // when the bytes do not fit: the other side is not reading, ETIMEDOUT.
    // Error() tells which.
    bool Write(const std::uint8_t* bytes, std::size_t count, bool more = false);

    // The write being made (open, or the last one queued) may take up to ms
    // whatever its size: for a large message whose size says nothing of how
    // slowly the other side reads.
    void BoundLastWrite(int ms);
    // Runs once everything that waited has gone out as the descriptor took
    // it (not inside Write); may destroy this object.
    void OnDrained(std::function<void()> drained) { m_drained = std::move(drained); }

    std::size_t Waiting() const { return m_bytes.size() - m_begin; }
    int Error() const { return m_error; }
    // Bytes the descriptor has taken so far.
    std::uint64_t Sent() const { return m_sent; }

private:
    struct Piece {
        std::size_t total;  // bytes of the write
        std::size_t left;   // not yet taken
        bool open;          // more follows
        int boundMs = 0;    // 0: the time bound follows from the size
    };

    bool Flush();
    void Consume(std::size_t count);
    // Drops finished writes from the front.
    void PopDone();
    void DropFront(std::size_t count);
    void StartHead();
    void Arm();
    void OnWritable();
    void OnDeadline();
    int BudgetMs(std::size_t count) const;

    ui::EventLoop& m_loop;
    int m_fd;
    Limits m_limits;
    Sender m_send;
    Failed m_failed;
    std::function<void()> m_drained;
    std::vector<std::uint8_t> m_bytes;
    std::size_t m_begin = 0;
    std::deque<Piece> m_pieces;
    std::int64_t m_headDeadline = 0;
    std::optional<ui::EventLoop::WatchId> m_writeWatch;
    LinkTimer m_timer;
    int m_error = 0;
    std::uint64_t m_sent = 0;
};
