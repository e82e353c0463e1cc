#pragma once

#include <sys/types.h>

#include <string>
#include <utility>
#include <vector>

// A program run as a child, with variables added to the environment and its
// standard output read line by line. Every wait is bounded; a child still
// running when the object goes is killed.
class ChildProcess {
public:
    using Environment = std::vector<std::pair<std::string, std::string>>;

    // keepFd: a descriptor the child keeps as its descriptor 3 (or -1);
    // errorFile: where its standard error goes (empty: nowhere).
    ChildProcess(const std::string& program, const std::vector<std::string>& args,
                 const Environment& environment = {}, int keepFd = -1,
                 const std::string& errorFile = {});
    ~ChildProcess();
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    bool Started() const { return m_pid > 0; }
    // The next line of standard output, without its newline; empty when none
    // came within the time or the output ended.
    std::string ReadLine(int timeoutMs);
    // Waits for the end (killing the child after the time); the exit code,
    // or -1 when it had to be killed or died of a signal.
    int Finish(int timeoutMs);
    void Terminate();
    // What standard output held after the last line read.
    const std::string& Rest() const { return m_out; }

    // Runs the program to its end: its exit code and standard output.
    static std::pair<int, std::string> Run(const std::string& program,
                                           const std::vector<std::string>& args,
                                           const Environment& environment, int timeoutMs);

private:
    bool Pump(int timeoutMs);

    pid_t m_pid = -1;
    int m_outFd = -1;
    std::string m_out;
};
