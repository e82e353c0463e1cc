/*
 * Saves the terminal's settings, applies a changed copy and puts the saved ones back on
 * destruction. The descriptor is not owned and has to stay open until then.
 */
#include "RawTerminal.h"

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

RawTerminal::RawTerminal(int fd) : m_fd(fd) {
    if (tcgetattr(fd, &m_saved) != 0) {
        throw std::runtime_error(std::string("cannot read the terminal setting: ") +
                                 std::strerror(errno));
    }
    termios raw = m_saved;
    raw.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ISIG | IEXTEN);
    raw.c_iflag &= ~static_cast<tcflag_t>(IXON | ICRNL | INLCR | IGNCR | ISTRIP);
    // A read waits for at least one byte, with no timeout.
    raw.c_cc[VMIN] = 1;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(fd, TCSANOW, &raw) != 0) {
        throw std::runtime_error(std::string("cannot make the terminal raw: ") +
                                 std::strerror(errno));
    }
}

RawTerminal::~RawTerminal() {
    tcsetattr(m_fd, TCSANOW, &m_saved);
}
