#pragma once

#include <sys/types.h>

#include <string>
#include <vector>

namespace handheld_test {

// deskwand-handheld run as a child, its output collected through pipes.
// Every wait is bounded; a child still running at the end is killed.
class ToolProcess {
public:
    // Standard input and output from /dev/null and a pipe, or both from the
    // terminal device given.
    explicit ToolProcess(const std::vector<std::string>& args, const std::string& terminal = {});
    ~ToolProcess();
    ToolProcess(const ToolProcess&) = delete;
    ToolProcess& operator=(const ToolProcess&) = delete;

    // The next whole line of standard output, without its newline; empty if
    // none came within the time.
    std::string ReadLine(int timeoutMs);
    // Standard error once it holds text (or the time is up).
    const std::string& ErrorsOnceTheyHold(const std::string& text, int timeoutMs);
    void Signal(int signal);
    // Waits for the exit (killing the child after the time) and collects the
    // rest of the output. The exit code, or -1 when it had to be killed.
    int Finish(int timeoutMs);

    // Output lines after what ReadLine took, and all of standard error.
    const std::vector<std::string>& Lines() const { return m_lines; }
    const std::string& Errors() const { return m_err; }

private:
    // Reads what the pipes hold, waiting at most timeoutMs for something.
    void Pump(int timeoutMs);
    void SplitLines();

    pid_t m_pid = -1;
    int m_outFd = -1;
    int m_errFd = -1;
    std::string m_out;
    std::string m_err;
    std::vector<std::string> m_lines;
};

}  // namespace handheld_test
