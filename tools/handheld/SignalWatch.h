#pragma once

#include <signal.h>

// Takes the termination signals (and SIGWINCH) away from their default
// handling for its lifetime and delivers them through a descriptor instead,
// so the interactive loop ends normally and the terminal is restored.
class SignalWatch {
public:
    SignalWatch();
    ~SignalWatch();
    SignalWatch(const SignalWatch&) = delete;
    SignalWatch& operator=(const SignalWatch&) = delete;

    int Fd() const { return m_fd; }
    // The signal waiting on the descriptor, or 0.
    int Take();

private:
    sigset_t m_saved{};
    int m_fd = -1;
};
