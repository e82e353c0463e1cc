#pragma once

#include <termios.h>

// Puts a terminal into raw input (every key press at once, no echo, no
// signal keys) for its lifetime and restores the previous setting after.
// Output processing stays on, so "\n" still starts a new line.
class RawTerminal {
public:
    explicit RawTerminal(int fd);
    ~RawTerminal();
    RawTerminal(const RawTerminal&) = delete;
    RawTerminal& operator=(const RawTerminal&) = delete;

private:
    int m_fd;
    termios m_saved{};
};
