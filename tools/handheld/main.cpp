/*
 * Reads the command line, opens the link and hands it to the scripted or the interactive session,
 * whose result becomes the exit code. A bad command line or a missing terminal ends with 2, a link
 * that cannot be opened with 1. In a scripted run stdout carries JSON lines and messages for
 * people go to stderr.
 */
#include <signal.h>
#include <unistd.h>

#include <iostream>
#include <stdexcept>

#include "CommandLine.h"
#include "HandheldLink.h"
#include "InteractiveSession.h"
#include "JsonLine.h"
#include "ScriptedSession.h"

namespace {

constexpr int kConnectTimeoutMs = 5000;

// The kind picks the way to open: TCP connects with a time limit of 5000 ms, serial opens the
// target, and anything else creates a pseudo-terminal, which needs no target.
std::unique_ptr<HandheldLink> OpenLink(const CommandLine& line) {
    switch (line.link) {
        case CommandLine::LinkKind::Tcp:
            return HandheldLink::Connect(line.target, kConnectTimeoutMs);
        case CommandLine::LinkKind::Serial:
            return HandheldLink::OpenSerial(line.target);
        default:
            return HandheldLink::OpenPty();
    }
}

}  // namespace

int main(int argc, char** argv) {
    // A PC that goes away must end the run with a message, not a signal.
    signal(SIGPIPE, SIG_IGN);
    CommandLine line;
    try {
        line = CommandLine::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "deskwand-handheld: " << e.what() << " (deskwand-handheld --help shows how)\n";
        return 2;
    }
    // Help and version are answered before the terminal check, so they also work with the output
    // sent to a pipe.
    if (line.bHelp) {
        std::cout << CommandLine::Usage();
        return 0;
    }
    if (line.bVersion) {
        std::cout << "deskwand-handheld " << DESKWAND_VERSION << '\n';
        return 0;
    }
    // Checked before the link is opened, so a run that cannot go on never touches the PC.
    if (!line.bScripted && (isatty(STDIN_FILENO) == 0 || isatty(STDOUT_FILENO) == 0)) {
        std::cerr << "deskwand-handheld: interactive mode needs a terminal; give --script or "
                     "--wait-ms for a scripted run\n";
        return 2;
    }
    std::unique_ptr<HandheldLink> link;
    try {
        link = OpenLink(line);
    } catch (const std::runtime_error& e) {
        std::cerr << "deskwand-handheld: " << e.what() << '\n';
        return 1;
    }
    std::string name = line.target;
    if (line.link == CommandLine::LinkKind::Pty) {
        // The other end's path is known only once the link is open, and it replaces the target as
        // the name shown.
        name = link->PeerPath();
        if (line.bScripted) {
            // The flush by endl is needed: a program driving the script has to learn the path
            // before the wait below, or nobody could open it in time.
            std::cout << "{\"pty\":" << JsonString(name) << "}" << std::endl;
        } else {
            std::cerr << "deskwand-handheld: waiting for the PC to open " << name << '\n';
        }
        if (!link->WaitForPeer(line.openWaitMs)) {
            std::cerr << "deskwand-handheld: the PC did not open " << name << " within "
                      << line.openWaitMs << " ms\n";
            return 1;
        }
    }
    if (line.bScripted) {
        return RunScript(*link, line.steps, line.finalWaitMs, std::cout, std::cerr);
    }
    return RunInteractive(*link, name);
}
