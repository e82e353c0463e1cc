#include "link/LoopbackClient.h"

#include <arpa/inet.h>
#include <linux/tcp.h>  // the kernel's tcp_info: it counts data segments
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

LoopbackClient::LoopbackClient(std::uint16_t port, const std::string& from, int receiveBuffer) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_fd < 0) {
        return;
    }
    // The size has to be set before connect, because the window scale is agreed in the handshake.
    if (receiveBuffer > 0) {
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in local{};
    local.sin_family = AF_INET;
    ::inet_pton(AF_INET, from.c_str(), &local.sin_addr);
    sockaddr_in remote{};
    remote.sin_family = AF_INET;
    remote.sin_port = htons(port);
    remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
        ::connect(m_fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0) {
        Close();
    }
}

LoopbackClient::~LoopbackClient() {
    Close();
}

bool LoopbackClient::Send(const std::string& bytes) {
    std::size_t done = 0;
    while (m_fd >= 0 && done < bytes.size()) {
        const ssize_t n = ::send(m_fd, bytes.data() + done, bytes.size() - done, MSG_NOSIGNAL);
        if (n <= 0) {
            return false;
        }
        done += static_cast<std::size_t>(n);
    }
    return m_fd >= 0;
}

std::string LoopbackClient::Receive(std::size_t count, int timeoutMs) {
    std::string got;
    char buffer[65536];
    while (m_fd >= 0 && got.size() < count) {
        pollfd ready{m_fd, POLLIN, 0};
        // The wait starts anew for each chunk, so timeoutMs bounds one silence and not the whole
        // call.
        if (::poll(&ready, 1, timeoutMs) <= 0) {
            break;
        }
        const ssize_t n = ::recv(m_fd, buffer, std::min(sizeof buffer, count - got.size()), 0);
        if (n <= 0) {
            break;
        }
        got.append(buffer, static_cast<std::size_t>(n));
    }
    return got;
}

bool LoopbackClient::ClosedByPeer(int timeoutMs) {
    char buffer[4096];
    while (m_fd >= 0) {
        pollfd ready{m_fd, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) <= 0) {
            return false;
        }
        // Data still on its way is read and dropped, since the end of the stream shows only behind
        // it.
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EINTR)) {
            return true;
        }
    }
    return false;
}

unsigned LoopbackClient::DataSegmentsIn() const {
    tcp_info info{};
    socklen_t length = sizeof info;
    if (m_fd < 0 || ::getsockopt(m_fd, IPPROTO_TCP, TCP_INFO, &info, &length) != 0) {
        return 0;
    }
    return info.tcpi_data_segs_in;
}

void LoopbackClient::Reset() {
    if (m_fd >= 0) {
        // Linger switched on with zero seconds makes close drop unsent data and send a reset.
        const linger abort{1, 0};
        ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
        Close();
    }
}

void LoopbackClient::Close() {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
}
