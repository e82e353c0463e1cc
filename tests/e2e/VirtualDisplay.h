#pragma once

#include <memory>
#include <string>
#include <vector>

class ChildProcess;

// An Xvfb server on a free display for the life of the object, with
// xdotool to find and drive the windows on it. Name() is empty when either
// program is missing or the server did not come up.
class VirtualDisplay {
public:
    // errorFile: where the server's standard error goes.
    explicit VirtualDisplay(const std::string& errorFile);
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;

    // Whether Xvfb and xdotool are there at all.
    static bool Available();
    // The display's name, for DISPLAY.
    const std::string& Name() const { return m_name; }
    // xdotool on the display: its exit code and output.
    std::pair<int, std::string> Xdotool(const std::vector<std::string>& args) const;
    // The id of the first visible window whose name matches the pattern,
    // once it shows within timeoutMs; empty otherwise. A search can fail
    // while windows come and go: it is asked again.
    std::string VisibleWindow(const std::string& namePattern, int timeoutMs) const;

private:
    std::string m_xdotool;
    std::string m_name;
    std::unique_ptr<ChildProcess> m_server;
};
