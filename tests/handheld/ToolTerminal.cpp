/*
 * Plays the terminal the tool runs in: it holds the master side of a pseudo-terminal, types keys
 * into it and collects what the tool draws. SlavePath names the side to hand to the child. Pump
 * gathers the output, and Screen cuts out the part since the last clear, which WaitForScreen tests
 * again after each read.
 */
#include "handheld/ToolTerminal.h"

#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <unistd.h>

#include <chrono>

namespace handheld_test {

namespace {

using Clock = std::chrono::steady_clock;

// How the tool begins each screen: cursor home, clear.
constexpr std::string_view kNewScreen = "\x1b[H\x1b[2J";
// Enough for many screens; older output is of no use.
constexpr std::size_t kKeep = 256 * 1024;

int MsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

ToolTerminal::ToolTerminal() {
    m_fd = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    // The other side cannot be opened before both calls succeed. On failure m_fd is -1 and
    // SlavePath returns an empty string.
    if (m_fd >= 0 && (::grantpt(m_fd) != 0 || ::unlockpt(m_fd) != 0)) {
        ::close(m_fd);
        m_fd = -1;
    }
}

ToolTerminal::~ToolTerminal() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

std::string ToolTerminal::SlavePath() const {
    const char* path = m_fd >= 0 ? ::ptsname(m_fd) : nullptr;
    return path != nullptr ? path : "";
}

bool ToolTerminal::Type(const std::string& keys) {
    return ::write(m_fd, keys.data(), keys.size()) == static_cast<ssize_t>(keys.size());
}

// False only when nothing more can be read; a timeout is true, so callers go on until their
// deadline.
bool ToolTerminal::Pump(int timeoutMs) {
    pollfd ready{m_fd, POLLIN, 0};
    if (::poll(&ready, 1, timeoutMs) <= 0) {
        return true;
    }
    char buffer[4096];
    const ssize_t n = ::read(m_fd, buffer, sizeof buffer);
    if (n <= 0) {
        return false;  // EIO: the tool has closed its side
    }
    m_output.append(buffer, static_cast<std::size_t>(n));
    if (m_output.size() > kKeep) {
        // Cuts at the start of the newest screen, so that Screen still finds it whole.
        const std::size_t last = m_output.rfind(kNewScreen);
        m_output.erase(0, last != std::string::npos ? last : m_output.size() - kKeep);
    }
    return true;
}

bool ToolTerminal::WaitForScreen(const std::function<bool(const std::string&)>& holds,
                                 int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!holds(Screen())) {
        if (MsLeft(deadline) == 0 || !Pump(std::min(MsLeft(deadline), 20))) {
            // Asks once more, as the last output may have come just before the end.
            return holds(Screen());
        }
    }
    return true;
}

void ToolTerminal::Drain(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (MsLeft(deadline) > 0 && Pump(std::min(MsLeft(deadline), 20))) {
    }
}

std::string ToolTerminal::Screen() const {
    const std::size_t at = m_output.rfind(kNewScreen);
    std::string screen = at == std::string::npos ? m_output : m_output.substr(at);
    // The terminal turns a newline into CR LF; dropping the CR lets tests look for plain newlines.
    for (std::size_t cr; (cr = screen.find("\r\n")) != std::string::npos;) {
        screen.erase(cr, 1);
    }
    return screen;
}

}  // namespace handheld_test
