#pragma once

#include <memory>
#include <string>

#include "e2e/ChildProcess.h"
#include "support/TempFolder.h"

// A session bus of the test's own: a dbus-daemon with a minimal
// configuration (no service activation) listening in a temporary folder,
// killed with the object.
class PrivateBus {
public:
    PrivateBus();
    bool Started() const { return !m_address.empty(); }
    const std::string& Address() const { return m_address; }
    // Ends the daemon, as when the session ends under the program.
    void Kill() { m_daemon.reset(); }
    // The environment a child needs to find this bus.
    ChildProcess::Environment Environment() const;

    // The full path of a program found on PATH, or empty.
    static std::string FindProgram(const std::string& name);

private:
    fixtures::TempFolder m_folder;
    std::unique_ptr<ChildProcess> m_daemon;
    std::string m_address;
};
