#pragma once

#include <functional>
#include <string>

namespace handheld_test {

// The terminal that deskwand-handheld runs in interactively: the master of
// a pseudo-terminal pair, whose slave the tool takes as its standard input
// and output. Every wait is bounded.
class ToolTerminal {
public:
    ToolTerminal();
    ~ToolTerminal();
    ToolTerminal(const ToolTerminal&) = delete;
    ToolTerminal& operator=(const ToolTerminal&) = delete;

    bool IsOpen() const { return m_fd >= 0; }
    // Where the tool's standard input and output go.
    std::string SlavePath() const;
    // Key presses, as the terminal sends them.
    bool Type(const std::string& keys);
    // Reads what the tool draws until the screen it shows last holds
    // (true), the time runs out or the terminal ends (false).
    bool WaitForScreen(const std::function<bool(const std::string&)>& holds, int timeoutMs);
    // Reads until the tool has let go of the terminal, or the time runs out.
    void Drain(int timeoutMs);
    // The screen drawn last (perhaps still being drawn), with "\r\n" as "\n".
    std::string Screen() const;

private:
    // Reads what is there, waiting at most timeoutMs; false at the end.
    bool Pump(int timeoutMs);

    int m_fd = -1;
    std::string m_output;
};

}  // namespace handheld_test
