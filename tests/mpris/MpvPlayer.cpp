/*
 * Starts mpv as a child process on a private bus and freezes or resumes it by signal. The
 * constructor launches it and waits up to 15 seconds for its bus name, then asks the bus which
 * process owns that name. That pid is what Stop and Continue signal, so it stays 0 when the start
 * fails.
 */
#include "mpris/MpvPlayer.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <system_error>
#include <thread>

std::string MpvPlayer::PluginPath() {
    for (const char* path : {"/usr/lib/mpv-mpris/mpris.so", "/etc/mpv/scripts/mpris.so"}) {
        if (::access(path, R_OK) == 0) {
            return path;
        }
    }
    return {};
}

MpvPlayer::MpvPlayer(const PrivateBus& bus, const std::vector<std::filesystem::path>& files) {
    const std::string mpv = PrivateBus::FindProgram("mpv");
    const std::string plugin = PluginPath();
    // Without mpv, a readable plugin or a bus nothing is launched, and Started() stays false.
    if (mpv.empty() || plugin.empty() || !bus.Started()) {
        return;
    }
    std::vector<std::string> args = {"--no-config",   "--no-video",        "--ao=null",
                                     "--idle=yes",    "--pause",           "--really-quiet",
                                     "--no-terminal", "--script=" + plugin};
    for (const auto& file : files) {
        args.push_back(file.string());
    }
    m_process = std::make_unique<ChildProcess>(mpv, args, bus.Environment());
    BusClient client(bus.Address());
    m_started = m_process->Started() && client.WaitForOwner(kBusName, true, 15000);
    if (m_started) {
        m_pid = client.Pid(kBusName);
    }
}

namespace {

// Whether every thread of the process is stopped ("T" in its stat line).
bool AllThreadsStopped(pid_t pid) {
    std::error_code error;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    bool any = false;
    for (const auto& task : std::filesystem::directory_iterator(tasks, error)) {
        std::ifstream stat(task.path() / "stat");
        std::string line;
        std::getline(stat, line);
        // pid (comm) state ...: the name may hold spaces and parentheses.
        const std::string::size_type end = line.rfind(')');
        // In "12 (mpv) T 1" the last parenthesis is at index 7 and the state at 9. An unreadable
        // stat gives an empty line, which counts as not stopped.
        if (end == std::string::npos || end + 2 >= line.size() || line[end + 2] != 'T') {
            return false;
        }
        any = true;
    }
    // A scan that saw no thread must not pass as stopped.
    return any && !error;
}

}  // namespace

bool MpvPlayer::Stop() {
    // A pid of 0 must not reach kill, which would signal the caller's own process group.
    if (m_pid <= 0 || ::kill(m_pid, SIGSTOP) != 0) {
        return false;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!AllThreadsStopped(m_pid)) {
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

void MpvPlayer::Continue() {
    if (m_pid > 0) {
        ::kill(m_pid, SIGCONT);
    }
}
