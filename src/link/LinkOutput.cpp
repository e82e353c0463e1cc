#include "link/LinkOutput.h"

#include <algorithm>
#include <cerrno>
#include <utility>

LinkOutput::LinkOutput(ui::EventLoop& loop, int fd, Limits limits, Sender send, Failed failed)
    : m_loop(loop),
      m_fd(fd),
      m_limits(limits),
      m_send(std::move(send)),
      m_failed(std::move(failed)),
      m_timer(loop, [this] { OnDeadline(); }) {}

LinkOutput::~LinkOutput() {
    if (m_writeWatch) {
        m_loop.Unwatch(*m_writeWatch);
    }
}

int LinkOutput::BudgetMs(std::size_t count) const {
    // Multiplied in 64 bits so that a large count cannot overflow before the clamp. With 2 ms per
    // byte and limits of 100 and 5000, 10 bytes get 100 ms and 400 bytes get 800.
    const std::int64_t ms = static_cast<std::int64_t>(count) * m_limits.msPerByte;
    return static_cast<int>(std::clamp<std::int64_t>(ms, m_limits.minMs, m_limits.maxMs));
}

bool LinkOutput::Write(const std::uint8_t* bytes, std::size_t count, bool more) {
    const bool extends = !m_pieces.empty() && m_pieces.back().open;
    if (count == 0 && !extends) {
        return true;
    }
    if (Waiting() + count > m_limits.maxWaiting) {
        if (extends) {
            // A header without its payload must not go out alone.
            const Piece open = m_pieces.back();
            // No byte of an open write has been sent, and its bytes are the last in the buffer, so
            // cutting the tail removes exactly that write. Finished writes before it stay queued.
            m_pieces.pop_back();
            m_bytes.resize(m_bytes.size() - open.left);
        }
        m_error = ETIMEDOUT;
        Arm();
        return false;
    }
    // Sent bytes are cut off only once they make up at least half of the buffer, so a move never
    // copies more than has already gone out.
    if (m_begin > 0 && m_begin * 2 >= m_bytes.size()) {
        m_bytes.erase(m_bytes.begin(), m_bytes.begin() + static_cast<std::ptrdiff_t>(m_begin));
        m_begin = 0;
    }
    m_bytes.insert(m_bytes.end(), bytes, bytes + count);
    if (extends) {
        Piece& piece = m_pieces.back();
        piece.total += count;
        piece.left += count;
        piece.open = more;
    } else {
        m_pieces.push_back(Piece{count, count, more});
        if (m_pieces.size() == 1) {
            StartHead();
        }
    }
    if (more) {
        return true;
    }
    const bool ok = Flush();
    Arm();
    return ok;
}

void LinkOutput::PopDone() {
    bool popped = false;
    while (!m_pieces.empty() && m_pieces.front().left == 0 && !m_pieces.front().open) {
        m_pieces.pop_front();
        popped = true;
    }
    // A write's time starts when it reaches the front, not when it is queued.
    if (popped) {
        StartHead();
    }
}

bool LinkOutput::Flush() {
    PopDone();
    // Only whole writes go: a header waits for its payload.
    std::size_t ready = Waiting();
    if (!m_pieces.empty() && m_pieces.back().open) {
        ready -= m_pieces.back().left;
    }
    if (ready == 0) {
        return true;
    }
    long taken = m_send(m_bytes.data() + m_begin, ready);
    // One immediate retry; a second interruption counts as nothing taken and is left to the write
    // watch.
    if (taken < 0 && errno == EINTR) {
        taken = m_send(m_bytes.data() + m_begin, ready);
    }
    if (taken > 0) {
        Consume(static_cast<std::size_t>(taken));
        return true;
    }
    if (taken == 0 || errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
        return true;  // nothing taken now; the loop says when to try again
    }
    m_error = errno;
    m_bytes.clear();
    m_begin = 0;
    m_pieces.clear();
    return false;
}

void LinkOutput::Consume(std::size_t count) {
    m_sent += count;
    m_begin += count;
    // One send may cover several writes: with 10 and 20 bytes left and 15 taken, the first is
    // finished and the second has 15 left.
    while (count > 0 && !m_pieces.empty()) {
        Piece& head = m_pieces.front();
        const std::size_t part = std::min(count, head.left);
        head.left -= part;
        count -= part;
        PopDone();
    }
    if (Waiting() == 0) {
        m_bytes.clear();
        m_begin = 0;
    }
}

void LinkOutput::DropFront(std::size_t count) {
    m_begin += std::min(count, Waiting());
    if (Waiting() == 0) {
        m_bytes.clear();
        m_begin = 0;
    }
}

void LinkOutput::StartHead() {
    if (!m_pieces.empty()) {
        const Piece& head = m_pieces.front();
        m_headDeadline = m_loop.NowMs() + (head.boundMs > 0 ? head.boundMs : BudgetMs(head.total));
    }
}

void LinkOutput::BoundLastWrite(int ms) {
    if (m_pieces.empty()) {
        return;
    }
    m_pieces.back().boundMs = ms;
    if (m_pieces.size() == 1) {
        StartHead();
        Arm();
    }
}

void LinkOutput::Arm() {
    // A lone open write has nothing that may be sent yet. Watching for it would wake the loop
    // again and again on a writable descriptor.
    const bool waiting = !m_pieces.empty() && !(m_pieces.size() == 1 && m_pieces.front().open);
    if (!waiting) {
        if (m_writeWatch) {
            m_loop.Unwatch(*m_writeWatch);
            m_writeWatch.reset();
        }
        m_timer.Stop();
        return;
    }
    if (!m_writeWatch) {
        m_writeWatch = m_loop.Watch(m_fd, ui::EventLoop::Io::Write, [this] { OnWritable(); });
    }
    // A deadline already past still gives 1 ms, so the failure is reported from the loop and not
    // from within Write.
    m_timer.Start(static_cast<int>(std::max<std::int64_t>(1, m_headDeadline - m_loop.NowMs())));
}

void LinkOutput::OnWritable() {
    const bool ok = Flush();
    Arm();
    if (!ok) {
        const Failed failed = m_failed;  // may destroy this object
        failed(m_error);
    } else if (Waiting() == 0 && m_drained) {
        const std::function<void()> drained = m_drained;  // may destroy this object
        drained();
    }
}

void LinkOutput::OnDeadline() {
    if (m_pieces.empty() || m_pieces.front().open) {
        Arm();
        return;
    }
    if (m_loop.NowMs() < m_headDeadline) {
        Arm();
        return;
    }
    if (m_pieces.front().left < m_pieces.front().total) {
        // The other side has taken the start of the head write: its rest
        // stays (a write is a few frames), or the other side would read the
        // next write as the rest of this one. What waits behind it is given
        // up, whole writes only; an open one stays open.
        std::size_t behind = 0;
        while (m_pieces.size() > 1 && !m_pieces[1].open) {
            behind += m_pieces[1].left;
            m_pieces.erase(m_pieces.begin() + 1);
        }
        const auto from = m_bytes.begin() + static_cast<std::ptrdiff_t>(m_begin) +
                          static_cast<std::ptrdiff_t>(m_pieces.front().left);
        m_bytes.erase(from, from + static_cast<std::ptrdiff_t>(behind));
    } else {
        // Nothing of the head write has gone: it is given up whole.
        const Piece head = m_pieces.front();
        m_pieces.pop_front();
        DropFront(head.left);
    }
    StartHead();
    Arm();
    m_error = ETIMEDOUT;
    const Failed failed = m_failed;  // may destroy this object
    failed(ETIMEDOUT);
}
