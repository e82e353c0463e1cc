/*
 * Opens a descriptor as a socket, a serial device or a pseudo-terminal master, then sends and
 * reads through it the same way for all three. Each descriptor is non-blocking, so Read can take
 * what is there and return, while Send waits with poll against a deadline. The HandheldLink owns
 * the descriptor from its construction and closes it in its destructor, also when a later step of
 * opening throws. After OpenPty, WaitForPeer has to succeed before the first Read, because a
 * master whose slave no one holds reads as closed.
 */
#include "HandheldLink.h"

#include <fcntl.h>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// Send allows the larger of the two: up to 100 bytes get 2000 ms, 150 bytes get 3000 ms.
constexpr int kWriteMsPerByte = 20;
constexpr int kMinWriteWaitMs = 2000;

std::string ErrnoText(int error) {
    return std::strerror(error);
}

// The steady clock keeps deadlines right when the system time is changed.
std::int64_t NowMs() {
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

// Raw both ways: no echo, no canonical input, no signals, no translation of
// CR or NL, no software flow control, no output processing, 8 bits. A
// cooked line would change the bytes of a frame.
void MakeRaw(int fd, const std::string& what) {
    termios tio{};
    if (tcgetattr(fd, &tio) != 0) {
        throw std::runtime_error(what + " is not a terminal device: " + ErrnoText(errno));
    }
    cfmakeraw(&tio);
    // CLOCAL ignores the modem control lines, so a cable without carrier still works; CREAD turns
    // the receiver on.
    tio.c_cflag |= CLOCAL | CREAD;
    // With VMIN at 0 an idle line could make read return 0, which Read takes for the end of the
    // link.
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &tio) != 0) {
        throw std::runtime_error("cannot set raw mode on " + what + ": " + ErrnoText(errno));
    }
}

// Returns a connected descriptor, or -1 with the reason in error; on failure nothing stays open.
int ConnectOne(const addrinfo& ai, int timeoutMs, int& error) {
    const int fd =
        socket(ai.ai_family, ai.ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai.ai_protocol);
    if (fd < 0) {
        error = errno;
        return -1;
    }
    if (connect(fd, ai.ai_addr, ai.ai_addrlen) != 0) {
        if (errno != EINPROGRESS) {
            error = errno;
            close(fd);
            return -1;
        }
        // A non-blocking connect goes on in the background. The socket turns writable when it
        // ends, well or badly, and SO_ERROR then tells which.
        pollfd p{fd, POLLOUT, 0};
        const int ready = poll(&p, 1, timeoutMs);
        int soError = 0;
        socklen_t len = sizeof soError;
        if (ready <= 0) {
            error = ready == 0 ? ETIMEDOUT : errno;
        } else if (getsockopt(fd, SOL_SOCKET, SO_ERROR, &soError, &len) != 0) {
            error = errno;
        } else {
            // Also stores the 0 of a success, which clears an error left by an address tried
            // before; otherwise the check below would close a good connection.
            error = soError;
        }
        if (error != 0) {
            close(fd);
            return -1;
        }
    }
    return fd;
}

}  // namespace

std::unique_ptr<HandheldLink> HandheldLink::Connect(const std::string& hostPort, int timeoutMs) {
    // The last colon splits host from port, so "[::1]:6363" gives "[::1]" and "6363". The brackets
    // come off below because getaddrinfo expects the bare address.
    const std::size_t colon = hostPort.rfind(':');
    if (colon == std::string::npos || colon == 0 || colon + 1 == hostPort.size()) {
        throw std::runtime_error("\"" + hostPort + "\" is not HOST:PORT");
    }
    std::string host = hostPort.substr(0, colon);
    const std::string port = hostPort.substr(colon + 1);
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') {
        host = host.substr(1, host.size() - 2);
    }
    char* end = nullptr;
    const long number = std::strtol(port.c_str(), &end, 10);
    // "63x" stops at the x and is refused; a number too big for long comes back as LONG_MAX and
    // fails the range check.
    if (*end != '\0' || number < 1 || number > 65535) {
        throw std::runtime_error("\"" + port + "\" is not a TCP port (1 to 65535)");
    }
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* list = nullptr;
    if (const int rc = getaddrinfo(host.c_str(), port.c_str(), &hints, &list); rc != 0) {
        throw std::runtime_error("cannot find " + host + ": " + gai_strerror(rc));
    }
    int error = 0;
    int fd = -1;
    // Tries the addresses in the order getaddrinfo gives them until one connects. The time-out
    // holds for each, so two silent addresses can take twice timeoutMs, and the message names the
    // last one's error.
    for (const addrinfo* ai = list; ai != nullptr && fd < 0; ai = ai->ai_next) {
        fd = ConnectOne(*ai, timeoutMs, error);
    }
    freeaddrinfo(list);
    if (fd < 0) {
        throw std::runtime_error("cannot connect to " + hostPort + ": " + ErrnoText(error));
    }
    return std::unique_ptr<HandheldLink>(new HandheldLink(fd, Kind::Socket));
}

std::unique_ptr<HandheldLink> HandheldLink::OpenSerial(const std::string& path) {
    // O_NOCTTY keeps the device from becoming this process's controlling terminal, and O_NONBLOCK
    // keeps open from waiting for a carrier.
    const int fd = open(path.c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot open " + path + ": " + ErrnoText(errno));
    }
    // The link takes the descriptor before MakeRaw, which may throw, so it is closed either way.
    // The constructor is private, hence new instead of make_unique.
    std::unique_ptr<HandheldLink> link(new HandheldLink(fd, Kind::Serial));
    MakeRaw(fd, path);
    return link;
}

std::unique_ptr<HandheldLink> HandheldLink::OpenPty() {
    const int fd = posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        throw std::runtime_error("cannot make a pseudo-terminal: " + ErrnoText(errno));
    }
    std::unique_ptr<HandheldLink> link(new HandheldLink(fd, Kind::PtyMaster));
    // Has to come before the slave is opened below: a locked slave cannot be opened.
    if (grantpt(fd) != 0 || unlockpt(fd) != 0) {
        throw std::runtime_error("cannot unlock the pseudo-terminal: " + ErrnoText(errno));
    }
    char name[128];
    if (ptsname_r(fd, name, sizeof name) != 0) {
        throw std::runtime_error("cannot name the pseudo-terminal: " + ErrnoText(errno));
    }
    link->m_peerPath = name;
    // Until its slave side has been open once, a master reports no hang-up;
    // opening and closing it here lets WaitForPeer see when the PC arrives.
    const int slave = open(name, O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (slave < 0) {
        throw std::runtime_error(std::string("cannot open ") + name + ": " + ErrnoText(errno));
    }
    close(slave);
    // The pair shares one line setting: raw here is raw for the PC too, from
    // its first byte on, so nothing is echoed before the PC sets its own.
    MakeRaw(fd, "the pseudo-terminal");
    return link;
}

HandheldLink::~HandheldLink() {
    close(m_fd);
}

// poll reports POLLHUP at once whatever its time-out, so it cannot wait for the hang-up to end.
// This looks without waiting and sleeps up to 10 ms between looks; a time-out of 0 still gets one
// look.
bool HandheldLink::WaitForPeer(int timeoutMs) const {
    // The master side reports a hang-up for as long as no one holds the slave.
    const std::int64_t deadline = NowMs() + timeoutMs;
    for (;;) {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, 0) >= 0 && (p.revents & POLLHUP) == 0) {
            return true;
        }
        const std::int64_t left = deadline - NowMs();
        if (left <= 0) {
            return false;
        }
        usleep(static_cast<useconds_t>(std::min<std::int64_t>(left, 10) * 1000));
    }
}

void HandheldLink::Send(std::span<const std::uint8_t> bytes) {
    // One deadline covers the whole call and is not renewed when some bytes go out.
    const std::int64_t deadline =
        NowMs() + std::max<std::int64_t>(kMinWriteWaitMs,
                                         static_cast<std::int64_t>(bytes.size()) * kWriteMsPerByte);
    while (!bytes.empty()) {
        // MSG_NOSIGNAL turns a write to a closed connection into an EPIPE error instead of a
        // SIGPIPE that would end the process. Terminals need write, as send works on sockets only.
        const ssize_t n = m_kind == Kind::Socket
                              ? send(m_fd, bytes.data(), bytes.size(), MSG_NOSIGNAL)
                              : write(m_fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes = bytes.subspan(static_cast<std::size_t>(n));
            continue;
        }
        // A full buffer or an interrupting signal is no failure; both go on to the wait below.
        if (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR) {
            throw std::runtime_error("cannot send: " + ErrnoText(errno));
        }
        const std::int64_t left = deadline - NowMs();
        pollfd p{m_fd, POLLOUT, 0};
        // The test of left comes first because poll takes a negative time-out as no limit. A poll
        // that fails, as on a signal, just leads to another try.
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) == 0) {
            throw std::runtime_error("cannot send: the PC takes no more bytes");
        }
    }
}

HandheldLink::ReadStatus HandheldLink::Read(std::vector<std::uint8_t>& into) {
    std::uint8_t buffer[4096];
    // Once bytes have come in this stays Data, so an end of stream right behind them is reported
    // as Data first and as Closed by the next call.
    ReadStatus status = ReadStatus::Nothing;
    for (;;) {
        const ssize_t n = read(m_fd, buffer, sizeof buffer);
        if (n > 0) {
            into.insert(into.end(), buffer, buffer + n);
            status = ReadStatus::Data;
            continue;
        }
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return status;
        }
        // End of stream, a reset connection, or the other side of the
        // terminal gone (EIO): the link is over.
        return status == ReadStatus::Data ? status : ReadStatus::Closed;
    }
}
