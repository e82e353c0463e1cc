#include "link/CLinkSocket.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "link/INetLinkOwner.h"
#include "link/Reaper.h"
#include "ui/Desktop.h"

namespace {

// How a handheld that vanished shows on its socket: reset by a program that
// was killed, by a phone that lost its network, or silent until the
// keep-alive gives up. Each is a leave, as the end of the stream is.
bool IsReset(int error) {
    return error == ECONNRESET || error == EPIPE || error == ENOTCONN || error == ETIMEDOUT;
}

// A handheld that is gone without a word is found within about a minute.
constexpr int kKeepIdleS = 30;
constexpr int kKeepIntervalS = 10;
constexpr int kKeepProbes = 3;

}  // namespace

CLinkSocket::CLinkSocket(INetLinkOwner* pOwner)
    : CLinkSocket(pOwner, std::make_shared<Reaper<CLinkSocket>>(&CLinkSocket::Close)) {}

CLinkSocket::CLinkSocket(INetLinkOwner* pOwner, std::shared_ptr<Reaper<CLinkSocket>> reaper)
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
    m_peer.reset();
    // A connection reset before it was accepted has no address any more;
    // it must not pass for the unspecified address 0.0.0.0.
    // A frame goes out whole in one send; nothing is gained by holding it
    // back for the handheld's acknowledgement of the one before.
    const int on = 1;
    ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
    ::setsockopt(fd, SOL_SOCKET, SO_KEEPALIVE, &on, sizeof on);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPIDLE, &kKeepIdleS, sizeof kKeepIdleS);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPINTVL, &kKeepIntervalS, sizeof kKeepIntervalS);
    ::setsockopt(fd, IPPROTO_TCP, TCP_KEEPCNT, &kKeepProbes, sizeof kKeepProbes);
    sockaddr_in peer{};
    socklen_t length = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &length) == 0 &&
        length >= sizeof peer && peer.sin_family == AF_INET &&
        peer.sin_addr.s_addr != htonl(INADDR_ANY)) {
        m_peer = ntohl(peer.sin_addr.s_addr);
    }
}

short CLinkSocket::PeerEvents() const {
    pollfd state{m_fd, POLLRDHUP, 0};
    return ::poll(&state, 1, 0) == 1 ? state.revents : 0;
}

bool CLinkSocket::PeerGone() const {
    return m_fd < 0 || (PeerEvents() & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0;
}

void CLinkSocket::OpenStreams() {
    m_pIn = std::make_unique<LinkBuffer>();
    const LinkOutput::Limits limits{kMaxWaitingBytes, kWriteMsPerByte, kMinWriteWaitMs,
                                    kMaxWriteWaitMs};
    m_pOut = std::make_unique<LinkOutput>(
        Loop(), m_fd, limits,
        [this](const std::uint8_t* bytes, std::size_t count) -> long {
            if (PeerHasClosed()) {
                errno = ESHUTDOWN;
                return -1;
            }
            return ::send(m_fd, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
        },
        [this](int error) { OnOutputFailed(error); });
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
    Reaper<CLinkSocket>::Scope scope(m_reaper);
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
            const ssize_t n = ::recv(m_fd, m_pIn->Whole(), kReceiveSlice, MSG_DONTWAIT);
            if (n > 0) {
                m_pIn->Filled(static_cast<std::size_t>(n));
                byte = m_pIn->Take();
            } else if (n == 0 || IsReset(errno)) {
                // Closed or reset by the handheld without 'X': the
                // connection goes at once and quietly, and nothing more is
                // written to it.
                Close();
                m_pOwner->OnHandheldLeft();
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

bool CLinkSocket::Write(const std::uint8_t* bytes, std::size_t count, bool more) {
    if (!m_pOut || m_fd < 0) {
        return true;
    }
    if (m_pOut->Write(bytes, count, more)) {
        return true;
    }
    return EndOutput(m_pOut->Error());
}

bool CLinkSocket::EndOutput(int error) {
    CloseOutput();
    if (error == ESHUTDOWN) {
        // The handheld has closed its end: what it sent before is still
        // read, then the end of the stream releases the connection.
        return true;
    }
    m_lastError = error;
    if (error != ETIMEDOUT && IsReset(error)) {
        // Reset by the handheld: a leave, not a failure of the program.
        Close();
        m_pOwner->OnHandheldLeft();
        return true;
    }
    if (error == ETIMEDOUT) {
        // Not reading: closed, not kept open, and the handheld has gone as
        // far as the link can tell.
        Close();
        m_pOwner->OnHandheldLeft();
    }
    return false;
}

void CLinkSocket::OnOutputFailed(int error) {
    Reaper<CLinkSocket>::Scope scope(m_reaper);
    if (!EndOutput(error)) {
        m_pOwner->ReportNetWriteError(m_lastError);
    }
}

bool CLinkSocket::PeerHasClosed() const {
    const short events = PeerEvents();
    return (events & POLLRDHUP) != 0 && (events & POLLERR) == 0;
}

void CLinkSocket::CloseOutput() {
    m_pOut.reset();
}

void CLinkSocket::Close() {
    StopReading();
    m_pOut.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
