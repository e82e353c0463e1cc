#include "support/LoopbackPort.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <fstream>
#include <random>

namespace fixtures {

namespace {

// Binds fd to the port (0: any free one) on all local addresses and returns
// the port, or 0.
std::uint16_t BindPort(int fd, std::uint16_t port = 0) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_ANY);
    address.sin_port = htons(port);
    socklen_t length = sizeof address;
    if (::bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

std::uint16_t FreeNow(std::uint16_t port) {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    const std::uint16_t bound = BindPort(fd, port);
    ::close(fd);
    return bound;
}

// The first port the system hands out to outgoing connections.
int FirstConnectionPort() {
    std::ifstream range("/proc/sys/net/ipv4/ip_local_port_range");
    int first = 0;
    return range >> first ? first : 32768;
}

}  // namespace

// Below the ports of outgoing connections: a port that bind() chose is
// free again once closed, and any connection on the machine may take it as
// its own before the program under test listens there.
std::uint16_t FreePort() {
    constexpr int kLowest = 10000;
    const int first = FirstConnectionPort();
    if (first > kLowest + 1000) {
        std::mt19937 pick(std::random_device{}());
        std::uniform_int_distribution<int> below(kLowest, first - 1);
        for (int attempt = 0; attempt < 100; ++attempt) {
            if (const std::uint16_t port = FreeNow(static_cast<std::uint16_t>(below(pick)))) {
                return port;
            }
        }
    }
    return FreeNow(0);
}

ForeignListener::ForeignListener(bool reuseAddress) : m_fd(::socket(AF_INET, SOCK_STREAM, 0)) {
    if (reuseAddress) {
        const int on = 1;
        ::setsockopt(m_fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
    }
    m_port = BindPort(m_fd);
    ::listen(m_fd, 1);
}

ForeignListener::~ForeignListener() {
    ::close(m_fd);
}

}  // namespace fixtures
