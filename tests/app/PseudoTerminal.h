#pragma once

#include <cstdint>
#include <string>
#include <vector>

// A pseudo-terminal pair: the test plays the handheld on the master side,
// the main window opens the slave as its serial port.
class PseudoTerminal {
public:
    PseudoTerminal();
    ~PseudoTerminal();
    PseudoTerminal(const PseudoTerminal&) = delete;
    PseudoTerminal& operator=(const PseudoTerminal&) = delete;

    const std::string& SlavePath() const { return m_slavePath; }
    bool Send(const std::vector<std::uint8_t>& bytes) const;
    // One write that never waits: how many of the bytes the port took (0
    // when its buffer is full).
    std::size_t SendNow(const std::vector<std::uint8_t>& bytes) const;
    // What the PC wrote: count bytes, or fewer once nothing came for timeoutMs.
    std::vector<std::uint8_t> Receive(std::size_t count, int timeoutMs = 1000) const;
    // The handheld goes: the slave's reads and writes fail from now on.
    void Hangup();

private:
    int m_master = -1;
    std::string m_slavePath;
};
