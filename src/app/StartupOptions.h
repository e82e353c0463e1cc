#pragma once

#include <string>
#include <vector>

class SettingsStore;

// What the command line asks of a start: a link to open at once, chosen the
// way the connection panel chooses it, and a presentation to open. Parse
// throws std::invalid_argument with a one-line message that names the
// option.
class StartupOptions {
public:
    enum class Link { None, Serial, Net, Web };

    static StartupOptions Parse(const std::vector<std::string>& args);
    static std::string Usage();

    // The link choice into the store, as the connection panel stores it, so
    // that the main window reads it as its own.
    void Store(SettingsStore& settings) const;

    bool ConnectAtStart() const { return link != Link::None; }

    bool bHelp = false;
    bool bVersion = false;
    Link link = Link::None;
    // The serial device name, or the network port as decimal text.
    std::string port;
    // The presentation's absolute path; empty for none.
    std::string presentation;
};
