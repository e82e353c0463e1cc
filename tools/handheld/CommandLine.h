#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// Status word bits: those under mask are to equal value.
struct StatusBits {
    std::uint32_t value = 0;
    std::uint32_t mask = 0;
    bool operator==(const StatusBits&) const = default;
};

// One step of a scripted run: send the bytes (if any), then keep reading
// for waitMs (if any), or until the handheld shows untilText as its status
// text or untilWord in its status word, at most untilMs.
struct ScriptStep {
    std::vector<std::uint8_t> bytes;
    int waitMs = 0;
    std::optional<std::string> untilText;
    std::optional<StatusBits> untilWord;
    int untilMs = 0;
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
    // The bound of the --then-wait-for steps that follow.
    int untilMs = 10000;
};
