#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One step of a scripted run: send the bytes (if any), then keep reading
// for waitMs (if any).
struct ScriptStep {
    std::vector<std::uint8_t> bytes;
    int waitMs = 0;
};

// What the command line asks for. Parse throws std::invalid_argument with a
// message fit for the user.
class CommandLine {
public:
    enum class LinkKind { None, Tcp, Serial, Pty };

    static CommandLine Parse(const std::vector<std::string>& args);
    static const char* Usage();

    LinkKind link = LinkKind::None;
    std::string target;  // host:port or a device path
    bool bHelp = false;
    bool bVersion = false;
    bool bScripted = false;
    std::vector<ScriptStep> steps;
    int finalWaitMs = 500;
    int openWaitMs = 60000;  // --pty: how long the PC may take to open its end
};
