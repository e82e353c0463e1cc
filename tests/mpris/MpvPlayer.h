#pragma once

#include <sys/types.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "e2e/ChildProcess.h"
#include "mpris/BusClient.h"
#include "mpris/PrivateBus.h"

// mpv with its MPRIS plugin on a private bus: no video, the null audio
// output, idle when its files are done, paused at the start.
class MpvPlayer {
public:
    static constexpr const char* kBusName = "org.mpris.MediaPlayer2.mpv";

    // The plugin as Debian installs it, or empty.
    static std::string PluginPath();

    MpvPlayer(const PrivateBus& bus, const std::vector<std::filesystem::path>& files);
    // True once the player is on the bus.
    bool Started() const { return m_started; }
    pid_t Pid() const { return m_pid; }
    // Stops the player with SIGSTOP and waits (bounded) until every thread
    // of it has stopped: the signal reaches a running thread a little later.
    bool Stop();
    void Continue();
    void Quit() { m_process.reset(); }

private:
    std::unique_ptr<ChildProcess> m_process;
    bool m_started = false;
    pid_t m_pid = 0;
};
