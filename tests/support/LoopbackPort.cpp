/*
 * Obtains TCP ports by letting the system choose one: a socket is bound to port 0 and then asked
 * which port it got.
 */
#include "support/LoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace fixtures {

namespace {

// Binds fd to a free port on all local addresses and returns the port, or 0.
std::uint16_t BindAnyPort(int fd) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

}  // namespace

// The socket never listens, and closing it frees the port for the caller to bind.
std::uint16_t FreePort() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const std::uint16_t port = BindAnyPort(fd);
    ::close(fd);
    return port;
}

ForeignListener::ForeignListener(bool reuseAddress) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    // SO_REUSEADDR counts only for a later bind, so it must be set before BindAnyPort.
    if (reuseAddress) {
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    m_port = BindAnyPort(m_fd);
    ::listen(m_fd, 1);
}

ForeignListener::~ForeignListener() {
    ::close(m_fd);
}

}  // namespace fixtures
