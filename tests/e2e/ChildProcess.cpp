/*
 * Starts a program with posix_spawn, collects its standard output through a pipe and ends it
 * within a time limit. Pump is the one place that reads the pipe, appending to a buffer from which
 * ReadLine cuts lines and Rest shows the remainder. ReadLine and Finish both call it in short
 * slices, rechecking their deadline between them. A positive m_pid means a child not yet reaped,
 * and m_outFd turns -1 once the output has ended.
 */
#include "e2e/ChildProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

extern char** environ;

namespace {

using Clock = std::chrono::steady_clock;

int MsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

ChildProcess::ChildProcess(const std::string& program, const std::vector<std::string>& args,
                           const Environment& environment, int keepFd,
                           const std::string& errorFile) {
    int out[2];
    // Close-on-exec keeps both pipe ends out of other programs started meanwhile, where a stray
    // write end would delay the end of output; the dup2 onto standard output clears the flag for
    // the child's copy.
    if (::pipe2(out, O_CLOEXEC) != 0) {
        return;
    }
    std::vector<std::string> variables;
    for (char** v = environ; *v != nullptr; ++v) {
        const std::string variable = *v;
        bool replaced = false;
        for (const auto& [name, value] : environment) {
            // The "=" makes the whole name match: replacing HOME leaves a variable such as
            // HOMEPAGE alone.
            replaced = replaced || variable.rfind(name + "=", 0) == 0;
        }
        if (!replaced) {
            variables.push_back(variable);
        }
    }
    for (const auto& [name, value] : environment) {
        variables.push_back(name + "=" + value);
    }
    std::vector<std::string> argv = {program};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<char*> argp;
    for (std::string& a : argv) {
        // These pointers refer into the strings of argv, which must not change or move until the
        // spawn is done.
        argp.push_back(a.data());
    }
    argp.push_back(nullptr);
    std::vector<char*> envp;
    for (std::string& v : variables) {
        envp.push_back(v.data());
    }
    envp.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO,
                                     errorFile.empty() ? "/dev/null" : errorFile.c_str(),
                                     O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // A copy above the standard three and 3 itself: dup2 onto the same
    // number would leave it to be closed at exec.
    const int kept = keepFd >= 0 ? ::fcntl(keepFd, F_DUPFD_CLOEXEC, 10) : -1;
    if (kept >= 0) {
        posix_spawn_file_actions_adddup2(&actions, kept, 3);
    }
    if (::posix_spawn(&m_pid, program.c_str(), &actions, nullptr, argp.data(), envp.data()) != 0) {
        m_pid = -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    if (kept >= 0) {
        ::close(kept);
    }
    ::close(out[1]);
    // The parent has closed its write end by now; otherwise reading would never report the end of
    // output.
    m_outFd = out[0];
}

ChildProcess::~ChildProcess() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGKILL);
        ::waitpid(m_pid, nullptr, 0);
    }
    if (m_outFd >= 0) {
        ::close(m_outFd);
    }
}

bool ChildProcess::Pump(int timeoutMs) {
    if (m_outFd < 0) {
        // The output has ended; the child may not have yet.
        ::poll(nullptr, 0, timeoutMs);
        return false;
    }
    pollfd ready{m_outFd, POLLIN, 0};
    if (::poll(&ready, 1, timeoutMs) <= 0) {
        return false;
    }
    char buffer[4096];
    const ssize_t n = ::read(m_outFd, buffer, sizeof buffer);
    if (n <= 0) {
        ::close(m_outFd);
        m_outFd = -1;
        return false;
    }
    m_out.append(buffer, static_cast<std::size_t>(n));
    return true;
}

std::string ChildProcess::ReadLine(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        // Buffered lines are served before the deadline is looked at, so a timeout of 0 still
        // returns a line already received. An unfinished last line stays in the buffer for Rest.
        const std::size_t newline = m_out.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_out.substr(0, newline);
            m_out.erase(0, newline + 1);
            return line;
        }
        if (MsLeft(deadline) == 0 || m_outFd < 0) {
            return {};
        }
        Pump(std::min(MsLeft(deadline), 50));
    }
}

int ChildProcess::Finish(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_pid > 0) {
        int status = 0;
        if (::waitpid(m_pid, &status, WNOHANG) == m_pid) {
            m_pid = -1;
            // Output written just before the exit may still be in the pipe. The drain stops after
            // 10 ms of silence, so a descendant holding the pipe open cannot block it.
            while (m_outFd >= 0 && Pump(10)) {
            }
            return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        }
        if (MsLeft(deadline) == 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
            return -1;
        }
        // Reading while waiting matters: a child that fills the pipe would block on its write and
        // never exit.
        Pump(std::min(MsLeft(deadline), 20));
    }
    return -1;
}

void ChildProcess::Terminate() {
    // Only sends the signal; Finish must still reap the child, and gives -1 if the signal killed
    // it.
    if (m_pid > 0) {
        ::kill(m_pid, SIGTERM);
    }
}

std::pair<int, std::string> ChildProcess::Run(const std::string& program,
                                              const std::vector<std::string>& args,
                                              const Environment& environment, int timeoutMs) {
    ChildProcess child(program, args, environment);
    const int code = child.Finish(timeoutMs);
    return {code, child.Rest()};
}
