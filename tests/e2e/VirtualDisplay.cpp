#include "e2e/VirtualDisplay.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <sstream>

#include "e2e/ChildProcess.h"
#include "e2e/FindProgram.h"

namespace {

constexpr int kStartMs = 30000;

}  // namespace

VirtualDisplay::VirtualDisplay(const std::string& errorFile) : m_xdotool(FindProgram("xdotool")) {
    const std::string xvfb = FindProgram("Xvfb");
    int ready[2];
    if (xvfb.empty() || m_xdotool.empty() || ::pipe2(ready, O_CLOEXEC) != 0) {
        return;
    }
    // The server writes its display number to fd 3 once it is ready.
    // -noreset: else it resets whenever its last client goes (an xdotool
    // search while the program starts) and drops a client that connects
    // meanwhile.
    auto server = std::make_unique<ChildProcess>(
        xvfb,
        std::vector<std::string>{"-displayfd", "3", "-screen", "0", "1024x768x24", "-nolisten",
                                 "tcp", "-noreset"},
        ChildProcess::Environment{}, ready[1], errorFile);
    ::close(ready[1]);
    // The number and its newline come in two writes; the pipe stays open
    // until both are in, or the server would take the closed pipe for a
    // fatal error.
    std::string text;
    for (char c = 0; text.size() < 16 && c != '\n';) {
        pollfd written{ready[0], POLLIN, 0};
        if (::poll(&written, 1, kStartMs) <= 0 || ::read(ready[0], &c, 1) != 1) {
            break;
        }
        text += c;
    }
    ::close(ready[0]);
    if (text.size() < 2 || text.back() != '\n') {
        return;
    }
    m_server = std::move(server);
    m_name = ":" + text.substr(0, text.size() - 1);
}

VirtualDisplay::~VirtualDisplay() {
    // The server removes its lock and socket as it ends.
    if (m_server) {
        m_server->Terminate();
        m_server->Finish(kStartMs);
    }
}

bool VirtualDisplay::Available() {
    return !FindProgram("Xvfb").empty() && !FindProgram("xdotool").empty();
}

std::pair<int, std::string> VirtualDisplay::Xdotool(const std::vector<std::string>& args) const {
    return ChildProcess::Run(m_xdotool, args, {{"DISPLAY", m_name}}, kStartMs);
}

std::string VirtualDisplay::VisibleWindow(const std::string& namePattern, int timeoutMs) const {
    for (int round = 0; round <= timeoutMs / 50; ++round) {
        const auto [code, out] = Xdotool({"search", "--onlyvisible", "--name", namePattern});
        std::istringstream found(out);
        std::string window;
        if (code == 0 && found >> window) {
            return window;
        }
        ::poll(nullptr, 0, 50);
    }
    return {};
}
