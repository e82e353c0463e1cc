/*
 * Starts a dbus-daemon for a test from a configuration written into a temporary folder. The
 * constructor finds the program, writes the file, starts the process and keeps the one line it
 * prints as the address. If the program is missing, does not start or prints nothing, the address
 * stays empty and Started() is false.
 */
#include "mpris/PrivateBus.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

PrivateBus::PrivateBus() {
    const std::string daemon = FindProgram("dbus-daemon");
    if (daemon.empty()) {
        return;
    }
    const std::string config = m_folder.File("bus.conf").string();
    std::ofstream(config) << "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus "
                             "Configuration 1.0//EN\"\n"
                             " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
                             "<busconfig><type>session</type>"
                             "<listen>unix:dir="
                          << m_folder.Path().string()
                          << "</listen>"
                             "<policy context=\"default\"><allow send_destination=\"*\"/>"
                             "<allow eavesdrop=\"true\"/><allow own=\"*\"/></policy>"
                             "</busconfig>\n";
    // With --nofork the daemon stays the child process itself, so ending that child ends the bus.
    m_daemon = std::make_unique<ChildProcess>(
        daemon,
        std::vector<std::string>{"--config-file=" + config, "--nofork", "--print-address=1"});
    if (m_daemon->Started()) {
        m_address = m_daemon->ReadLine(10000);
    }
}

ChildProcess::Environment PrivateBus::Environment() const {
    return {{"DBUS_SESSION_BUS_ADDRESS", m_address}};
}

std::string PrivateBus::FindProgram(const std::string& name) {
    const char* path = std::getenv("PATH");
    // The fallback applies when PATH is unset; a PATH that is set but empty gives no folders and
    // so no program.
    std::istringstream folders(path != nullptr ? path : "/usr/bin:/bin");
    for (std::string folder; std::getline(folders, folder, ':');) {
        const std::string candidate = folder + "/" + name;
        if (!folder.empty() && ::access(candidate.c_str(), X_OK) == 0) {
            return candidate;
        }
    }
    return {};
}
