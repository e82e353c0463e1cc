#include "link/CLinkSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "link/INetLinkOwner.h"
#include "link/SocketReaper.h"
#include "ui/Desktop.h"

CLinkSocket::CLinkSocket(INetLinkOwner* pOwner)
    : CLinkSocket(pOwner, std::make_shared<SocketReaper>()) {}

CLinkSocket::CLinkSocket(INetLinkOwner* pOwner, std::shared_ptr<SocketReaper> reaper)
    : m_pOwner(pOwner), m_reaper(std::move(reaper)) {}

CLinkSocket::~CLinkSocket() {
    m_pOut.reset();
    m_pIn.reset();
    Close();
}

ui::EventLoop& CLinkSocket::Loop() const {
    return m_pOwner->LinkDesktop().Loop();
}

void CLinkSocket::Attach(int fd) {
    Close();
    m_fd = fd;
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
        peer.sin_family == AF_INET) {
        m_peer = ntohl(peer.sin_addr.s_addr);
    }
}

void CLinkSocket::OpenStreams() {
    m_pIn = std::make_unique<LinkBuffer>();
    m_pOut = std::make_unique<LinkBuffer>();
    if (m_fd >= 0 && !m_readWatch) {
        m_readWatch = Loop().Watch(m_fd, ui::EventLoop::Io::Read, [this] { OnReceive(); });
    }
}

void CLinkSocket::StopReading() {
    if (m_readWatch) {
        Loop().Unwatch(*m_readWatch);
        m_readWatch.reset();
    }
}

void CLinkSocket::OnReceive() {
    // Declared first so that it ends last: the connection may be destroyed
    // when it ends, and nothing of it is touched after that.
    SocketReaper::Scope scope(m_reaper);
    bool received = false;
    for (;;) {
        // A nested handler may have closed or replaced this connection.
        if (m_fd < 0 || !m_pIn) {
            return;
        }
        std::uint8_t byte = 0;
        if (!m_pIn->Empty()) {
            byte = m_pIn->Take();
        } else {
            if (received) {
                return;
            }
            received = true;
            const ssize_t n = ::recv(m_fd, m_pIn->Whole(), LinkBuffer::kSize, MSG_DONTWAIT);
            if (n > 0) {
                m_pIn->Filled(static_cast<std::size_t>(n));
                byte = m_pIn->Take();
            } else if (n == 0) {
                // Closed by the handheld without 'X': not acted on, but a
                // descriptor at its end would be readable forever.
                StopReading();
                return;
            } else if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
                return;
            } else {
                m_lastError = errno;
                StopReading();
                CloseOutput();
                m_pOwner->ReportNetReadError(m_lastError);
                if (m_fd < 0) {
                    return;  // replaced while the message was up: 'X' is not ours to give
                }
                byte = 'X';
            }
        }
        if (byte == 'X') {
            Close();
            m_pOwner->OnNetByte(byte);
            return;  // the rest of the batch goes with the connection
        }
        m_pOwner->OnNetByte(byte);
    }
}

bool CLinkSocket::Write(const std::uint8_t* bytes, std::size_t count) {
    SocketReaper::Scope scope(m_reaper);
    if (!m_pOut || m_fd < 0) {
        return true;
    }
    const std::int64_t budget = std::clamp<std::int64_t>(
        static_cast<std::int64_t>(count) * kWriteMsPerByte, kMinWriteWaitMs, kMaxWriteWaitMs);
    const std::int64_t deadline = Loop().NowMs() + budget;
    std::size_t done = 0;
    for (;;) {
        if (!m_pOut || m_fd < 0) {
            return true;  // released or closed by a nested handler
        }
        done += m_pOut->Append(bytes + done, count - done);
        if (done == count) {
            break;
        }
        const Flushed flushed = Flush(deadline);
        if (flushed != Flushed::Sent) {
            return flushed == Flushed::Gone;
        }
    }
    return Flush(deadline) != Flushed::Failed;
}

CLinkSocket::Flushed CLinkSocket::Flush(std::int64_t deadline) {
    while (m_pOut && !m_pOut->Empty()) {
        if (m_fd < 0) {
            return Flushed::Gone;
        }
        const ssize_t n =
            ::send(m_fd, m_pOut->Begin(), m_pOut->Waiting(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) {
            m_pOut->Consume(static_cast<std::size_t>(n));
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            const std::int64_t remaining = deadline - Loop().NowMs();
            if (remaining > 0 && WaitWritable(static_cast<int>(remaining))) {
                continue;
            }
            if (!m_pOut || m_fd < 0) {
                return Flushed::Gone;
            }
            m_lastError = ETIMEDOUT;
        } else {
            m_lastError = n < 0 ? errno : EPIPE;
        }
        CloseOutput();
        return Flushed::Failed;
    }
    return m_pOut ? Flushed::Sent : Flushed::Gone;
}

bool CLinkSocket::WaitWritable(int timeoutMs) {
    // The flag is shared with the callback rather than kept in the object, so
    // that nested waits of re-entered writes each have their own.
    auto writable = std::make_shared<bool>(false);
    const int fd = m_fd;
    ui::EventLoop& loop = Loop();
    const ui::EventLoop::WatchId watch =
        loop.Watch(fd, ui::EventLoop::Io::Write, [writable] { *writable = true; });
    loop.RunUntil([&] { return *writable || m_fd != fd || !m_pOut; }, timeoutMs);
    loop.Unwatch(watch);
    return *writable && m_fd == fd && m_pOut;
}

void CLinkSocket::CloseOutput() {
    m_pOut.reset();
}

void CLinkSocket::Close() {
    StopReading();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
