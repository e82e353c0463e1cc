/*
 * Gives a test the master side of a pseudo-terminal: the constructor opens and unlocks it and
 * notes the slave's path, and the other methods move bytes over that one descriptor until Hangup
 * closes it. The descriptor is non-blocking, so waiting is left to poll. Once it is -1, no bytes
 * are transferred.
 */
#include "PseudoTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

PseudoTerminal::PseudoTerminal() {
    m_master = ::posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK);
    if (m_master >= 0 && ::grantpt(m_master) == 0 && ::unlockpt(m_master) == 0) {
        m_slavePath = ::ptsname(m_master);
    }
}

PseudoTerminal::~PseudoTerminal() {
    Hangup();
}

bool PseudoTerminal::Send(const std::vector<std::uint8_t>& bytes) const {
    std::size_t done = 0;
    while (m_master >= 0 && done < bytes.size()) {
        const ssize_t n = ::write(m_master, bytes.data() + done, bytes.size() - done);
        if (n > 0) {
            // write may take part of the bytes, so the next round starts at done.
            done += static_cast<std::size_t>(n);
            continue;
        }
        pollfd ready{m_master, POLLOUT, 0};
        if (::poll(&ready, 1, 1000) <= 0) {
            return false;
        }
    }
    return done == bytes.size();
}

std::size_t PseudoTerminal::SendNow(const std::vector<std::uint8_t>& bytes) const {
    const ssize_t n = m_master >= 0 ? ::write(m_master, bytes.data(), bytes.size()) : -1;
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::vector<std::uint8_t> PseudoTerminal::Receive(std::size_t count, int timeoutMs) const {
    std::vector<std::uint8_t> got;
    while (m_master >= 0 && got.size() < count) {
        pollfd ready{m_master, POLLIN, 0};
        if (::poll(&ready, 1, timeoutMs) <= 0) {
            break;
        }
        std::uint8_t buffer[4096];
        const ssize_t n = ::read(m_master, buffer, sizeof buffer);
        if (n <= 0) {
            break;
        }
        got.insert(got.end(), buffer, buffer + n);
    }
    return got;
}

void PseudoTerminal::Hangup() {
    if (m_master >= 0) {
        ::close(m_master);
        // The destructor calls Hangup as well; -1 keeps it from closing the descriptor twice.
        m_master = -1;
    }
}
