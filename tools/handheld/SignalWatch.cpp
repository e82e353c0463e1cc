/*
 * Blocks a set of signals and reads them from a signalfd, which can be polled along with other
 * descriptors. The previous signal mask is kept and restored on destruction.
 */
#include "SignalWatch.h"

#include <sys/signalfd.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <string>

SignalWatch::SignalWatch() {
    sigset_t set;
    sigemptyset(&set);
    for (const int s : {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGWINCH}) {
        sigaddset(&set, s);
    }
    // Blocking comes first, since a signal that is not blocked would still get its normal handling
    // despite the descriptor.
    if (sigprocmask(SIG_BLOCK, &set, &m_saved) != 0) {
        throw std::runtime_error(std::string("cannot block signals: ") + std::strerror(errno));
    }
    m_fd = signalfd(-1, &set, SFD_NONBLOCK | SFD_CLOEXEC);
    if (m_fd < 0) {
        // Kept because restoring the mask may change errno before the message is built.
        const int error = errno;
        sigprocmask(SIG_SETMASK, &m_saved, nullptr);
        throw std::runtime_error(std::string("cannot watch signals: ") + std::strerror(error));
    }
}

SignalWatch::~SignalWatch() {
    close(m_fd);
    sigprocmask(SIG_SETMASK, &m_saved, nullptr);
}

int SignalWatch::Take() {
    signalfd_siginfo info{};
    // The descriptor does not block, so with no signal waiting the read fails and the result is 0.
    if (read(m_fd, &info, sizeof info) != static_cast<ssize_t>(sizeof info)) {
        return 0;
    }
    return static_cast<int>(info.ssi_signo);
}
