/*
 * Runs the tool as a child process and gathers its standard output and standard error in two
 * strings. The waiting methods all work through Pump, which reads both pipes, so the child does
 * not stall on a full one while a test waits for the other. ReadLine takes lines from the front of
 * the output; Finish reaps the child and moves the remaining whole lines to where Lines() finds
 * them, so that list is empty before. m_pid is -1 whenever there is no child left to signal or
 * reap.
 */
#include "handheld/ToolProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <stdexcept>

extern char** environ;

namespace handheld_test {

namespace {

using Clock = std::chrono::steady_clock;

// Never negative, because poll would take a negative time as "wait for ever".
int MsLeft(Clock::time_point deadline) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    return left > 0 ? static_cast<int>(left) : 0;
}

}  // namespace

ToolProcess::ToolProcess(const std::vector<std::string>& args, const std::string& terminal) {
    int out[2];
    int err[2];
    // Close-on-exec keeps the child from inheriting the four pipe ends themselves. The copies made
    // by dup2 below do not carry the flag and stay open in it.
    if (pipe2(out, O_CLOEXEC) != 0 || pipe2(err, O_CLOEXEC) != 0) {
        throw std::runtime_error("pipe");
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, err[1], STDERR_FILENO);
    if (terminal.empty()) {
        posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, "/dev/null", O_RDONLY, 0);
    } else {
        // The actions run in the order they are added, so the terminal must be opened as standard
        // input before it is copied to standard output. The output pipe then stays empty; only
        // standard error comes through a pipe.
        posix_spawn_file_actions_addopen(&actions, STDIN_FILENO, terminal.c_str(),
                                         O_RDWR | O_NOCTTY, 0);
        posix_spawn_file_actions_adddup2(&actions, STDIN_FILENO, STDOUT_FILENO);
    }
    std::vector<std::string> argv = {DESKWAND_HANDHELD_PATH};
    argv.insert(argv.end(), args.begin(), args.end());
    // These point into the strings of argv, which must not change until the spawn is done. The
    // list has to end with a null pointer.
    std::vector<char*> pointers;
    for (std::string& a : argv) {
        pointers.push_back(a.data());
    }
    pointers.push_back(nullptr);
    const int rc =
        posix_spawn(&m_pid, argv[0].c_str(), &actions, nullptr, pointers.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // The parent must give up its write ends, or the pipes would never report their end after the
    // child has gone.
    close(out[1]);
    close(err[1]);
    m_outFd = out[0];
    m_errFd = err[0];
    if (rc != 0) {
        m_pid = -1;
        throw std::runtime_error("cannot start " + argv[0]);
    }
}

ToolProcess::~ToolProcess() {
    if (m_pid > 0) {
        kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
    }
    close(m_outFd);
    close(m_errFd);
}

void ToolProcess::Signal(int signal) {
    // After the child is reaped its number may belong to another process, and kill with -1 would
    // address every process the user may signal.
    if (m_pid > 0) {
        kill(m_pid, signal);
    }
}

void ToolProcess::Pump(int timeoutMs) {
    pollfd fds[2] = {{m_outFd, POLLIN, 0}, {m_errFd, POLLIN, 0}};
    if (poll(fds, 2, timeoutMs) <= 0) {
        return;
    }
    char buffer[4096];
    // Any event counts, not just POLLIN: a pipe closed by the child may report only a hang-up, and
    // read then returns 0 and adds nothing.
    if (fds[0].revents != 0) {
        const ssize_t n = read(m_outFd, buffer, sizeof buffer);
        if (n > 0) {
            m_out.append(buffer, static_cast<std::size_t>(n));
        }
    }
    if (fds[1].revents != 0) {
        const ssize_t n = read(m_errFd, buffer, sizeof buffer);
        if (n > 0) {
            m_err.append(buffer, static_cast<std::size_t>(n));
        }
    }
}

// A line already gathered is returned at once, even with a time of 0. From "a\nb" it returns "a"
// and keeps "b" until its newline comes. A blank line gives the same empty result as a timeout.
std::string ToolProcess::ReadLine(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        const std::size_t newline = m_out.find('\n');
        if (newline != std::string::npos) {
            std::string line = m_out.substr(0, newline);
            m_out.erase(0, newline + 1);
            return line;
        }
        if (MsLeft(deadline) == 0) {
            return {};
        }
        Pump(std::min(MsLeft(deadline), 50));
    }
}

const std::string& ToolProcess::ErrorsOnceTheyHold(const std::string& text, int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    while (m_err.find(text) == std::string::npos && MsLeft(deadline) > 0) {
        Pump(std::min(MsLeft(deadline), 50));
    }
    return m_err;
}

// Pumps before each look at the child, since a child blocked on a full pipe could not exit. A
// child ended by a signal also gives -1, even when the time was not up.
int ToolProcess::Finish(int timeoutMs) {
    const auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
    int status = 0;
    int code = -1;
    for (;;) {
        Pump(std::min(MsLeft(deadline), 20));
        const pid_t done = waitpid(m_pid, &status, WNOHANG);
        if (done == m_pid) {
            m_pid = -1;
            code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            break;
        }
        if (MsLeft(deadline) == 0) {
            kill(m_pid, SIGKILL);
            waitpid(m_pid, nullptr, 0);
            m_pid = -1;
            break;
        }
    }
    // The pipes close with the child; take what is left in them.
    for (int i = 0; i < 100; ++i) {
        const std::size_t before = m_out.size() + m_err.size();
        Pump(10);
        if (m_out.size() + m_err.size() == before) {
            break;
        }
    }
    SplitLines();
    return code;
}

// From "a\nb\nc" this stores "a" and "b" and leaves the unfinished "c" in m_out.
void ToolProcess::SplitLines() {
    std::size_t from = 0;
    for (std::size_t newline; (newline = m_out.find('\n', from)) != std::string::npos;
         from = newline + 1) {
        m_lines.push_back(m_out.substr(from, newline - from));
    }
    m_out.erase(0, from);
}

}  // namespace handheld_test
