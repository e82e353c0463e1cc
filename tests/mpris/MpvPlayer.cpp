/*
 * Starts mpv with its plugin on the private bus and counts it as started once its bus name has an
 * owner; if a program, the plugin or the bus is lacking, nothing is launched.
 */
#include "mpris/MpvPlayer.h"

#include <unistd.h>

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
    if (mpv.empty() || plugin.empty() || !bus.Started()) {
        return;
    }
    // Idle mode keeps mpv alive with no files, and the pause holds the first song at its start
    // until a test plays it.
    std::vector<std::string> args = {"--no-config",   "--no-video",        "--ao=null",
                                     "--idle=yes",    "--pause",           "--really-quiet",
                                     "--no-terminal", "--script=" + plugin};
    for (const auto& file : files) {
        args.push_back(file.string());
    }
    m_process = std::make_unique<ChildProcess>(mpv, args, bus.Environment());
    BusClient client(bus.Address());
    // A running process is not enough: the plugin takes the name some time after launch.
    m_started = m_process->Started() && client.WaitForOwner(kBusName, true, 15000);
    if (m_started) {
        m_pid = client.Pid(kBusName);
    }
}
