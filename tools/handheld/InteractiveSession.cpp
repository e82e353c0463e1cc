/*
 * Runs the interactive mode: one loop waits on the link, the keyboard and the signal descriptor
 * together and redraws the whole screen before every wait. Bytes from the link go through the
 * frame decoder into the panel; bytes from the keyboard go through the key decoder, and the panel
 * decides which byte, if any, a key sends. The panel is the shared state that both directions
 * update and the drawing reads. The loop ends by returning a reason or by an exception, and either
 * way the normal screen comes back before the reason is printed.
 */
#include "InteractiveSession.h"

#include <poll.h>
#include <unistd.h>

#include <array>
#include <iostream>
#include <optional>
#include <stdexcept>

#include "HandheldPanel.h"
#include "KeyDecoder.h"
#include "RawTerminal.h"
#include "SignalWatch.h"
#include "link/FrameDecoder.h"

namespace {

constexpr const char* kHelp =
    "arrows Enter PgUp PgDn Space F1-F4: handheld keys   s e f p n l + -: the buttons above\n"
    "0: full state   t/u: notes   x: leave   q: quit";

// Builds the whole screen in one string and writes it with one flush. The escapes at the start
// move the cursor home and clear the screen, so nothing of the previous drawing stays.
void Draw(const HandheldPanel& panel, const std::string& linkName) {
    std::string screen = "\x1b[H\x1b[2J";
    screen += "deskwand-handheld, linked to " + linkName + "\n\n";
    for (const std::string& line : panel.Render()) {
        screen += line + "\n";
    }
    screen += std::string("\n") + kHelp + "\n";
    std::cout << screen << std::flush;
}

class Session {
public:
    Session(HandheldLink& link, const std::string& linkName) : m_link(link), m_name(linkName) {}

    int Run() {
        // The order of these two matters: destructors run in reverse, so the terminal is restored
        // while the signals are still blocked. A signal left pending then strikes only after the
        // terminal is usable again.
        SignalWatch signals;
        RawTerminal terminal(STDIN_FILENO);
        std::cout << "\x1b[?1049h" << std::flush;  // a screen of its own, given back after
        std::string reason;
        int code = 0;
        try {
            reason = Loop(signals);
        } catch (const std::runtime_error& e) {
            reason = e.what();
            code = 1;
        }
        // Leaves the separate screen before the reason is printed; text written to that screen
        // would vanish with it.
        std::cout << "\x1b[?1049l" << std::flush;
        std::cerr << "deskwand-handheld: " << reason << '\n';
        return code;
    }

private:
    void Send(std::uint8_t byte, const char* why) {
        // The note follows the send, so a send that throws leaves no note of a byte that never
        // went out; the exception ends the loop with exit code 1.
        m_link.Send(std::span<const std::uint8_t>(&byte, 1));
        m_panel.NoteSent(byte, why);
    }

    // Returns why it ended.
    std::string Loop(SignalWatch& signals) {
        Send(wire::kFullStateRequest, "full-state request on linking");
        for (;;) {
            Draw(m_panel, m_name);
            std::array<pollfd, 3> fds = {
                {{m_link.Fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}, {signals.Fd(), POLLIN, 0}}};
            if (poll(fds.data(), fds.size(), -1) < 0) {
                continue;
            }
            if (fds[0].revents != 0) {
                std::vector<std::uint8_t> bytes;
                // The close is only remembered here, so that bytes delivered by the same read
                // still reach the panel before the loop returns.
                const bool bClosed = m_link.Read(bytes) == HandheldLink::ReadStatus::Closed;
                for (const auto& event : m_decoder.Feed(bytes)) {
                    m_panel.Apply(event);
                }
                if (bClosed) {
                    return "the PC closed the link";
                }
            }
            if (fds[2].revents != 0) {
                const int signal = signals.Take();
                // A window size change needs no code of its own: falling through leads to the next
                // redraw. 0 means no signal was waiting.
                if (signal != 0 && signal != SIGWINCH) {
                    SendQuietly(wire::kLeave);
                    return "stopped by a signal";
                }
            }
            if (fds[1].revents != 0) {
                // Input beyond 64 bytes is not lost: poll reports the descriptor again, and the
                // key decoder keeps a sequence cut at the buffer's end.
                std::uint8_t buffer[64];
                const ssize_t n = read(STDIN_FILENO, buffer, sizeof buffer);
                if (n <= 0) {
                    SendQuietly(wire::kLeave);
                    return "the terminal closed";
                }
                for (const TerminalKey key :
                     m_keys.Feed(std::span<const std::uint8_t>(buffer, static_cast<size_t>(n)))) {
                    // Keys that follow the quitting key in the same read are dropped.
                    if (!OnKey(key)) {
                        return "left the PC (sent X)";
                    }
                }
            }
        }
    }

    // False when the key quits.
    bool OnKey(TerminalKey key) {
        // The panel is asked first for every key, the quitting one included, so a byte it has for
        // that key goes out before the loop ends. Only handheld and button keys get a note when
        // nothing is sent; others, such as Ctrl-L, just cause the redraw.
        if (const std::optional<std::uint8_t> byte = m_panel.ByteFor(key)) {
            Send(*byte, HandheldPanel::KeyName(key));
        } else if (IsHandheldKey(key) || IsButtonKey(key)) {
            m_panel.NoteNothingSent(m_panel.WhyNothing(key));
        }
        return key != TerminalKey::Quit;
    }

    // For the ways out where the loop already has its reason: a failed send must not replace that
    // reason or turn the exit code into 1.
    void SendQuietly(std::uint8_t byte) {
        try {
            m_link.Send(std::span<const std::uint8_t>(&byte, 1));
        } catch (const std::runtime_error&) {
            // Leaving anyway; the PC may already be gone.
        }
    }

    HandheldLink& m_link;
    std::string m_name;
    HandheldPanel m_panel;
    // Both decoders live as long as the session because a frame or an escape sequence may be split
    // over several reads.
    wire::FrameDecoder m_decoder;
    KeyDecoder m_keys;
};

}  // namespace

int RunInteractive(HandheldLink& link, const std::string& linkName) {
    return Session(link, linkName).Run();
}
