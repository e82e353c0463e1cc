/*
 * Plays a script against the link, alternating between reading and sending. For each step it first
 * prints what has already arrived, then sends the step's bytes, then prints what comes in during
 * its wait; a final wait follows the last step. One Reader serves the whole run, so a frame that
 * begins in one wait and ends in another is still decoded as one.
 */
#include "ScriptedSession.h"

#include <poll.h>

#include <chrono>
#include <stdexcept>

#include "JsonLine.h"
#include "link/FrameDecoder.h"

namespace {

class Reader {
public:
    Reader(HandheldLink& link, std::ostream& out) : m_link(link), m_out(out) {}

    // Prints what arrives during `ms`; false once the PC has closed the link.
    bool ReadFor(int ms) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            std::vector<std::uint8_t> bytes;
            // Reading comes before the check of the time left, so a wait of 0 ms still collects
            // what is already there.
            const HandheldLink::ReadStatus status = m_link.Read(bytes);
            for (const auto& event : m_decoder.Feed(bytes)) {
                m_out << JsonLine(event) << '\n';
            }
            // Makes each line visible at once to a program reading the output through a pipe. It
            // also comes before the return on a closed link, so the last frames are printed.
            m_out.flush();
            if (status == HandheldLink::ReadStatus::Closed) {
                return false;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // The time left is cut to whole milliseconds, so a remainder below 1 ms ends the wait.
            if (left.count() <= 0) {
                return true;
            }
            pollfd p{m_link.Fd(), POLLIN, 0};
            // The result is not needed: after data, a timeout or an interruption the loop reads
            // once more and works out the time left again from the fixed deadline.
            poll(&p, 1, static_cast<int>(left.count()));
        }
    }

private:
    HandheldLink& m_link;
    std::ostream& m_out;
    wire::FrameDecoder m_decoder;
};

}  // namespace

int RunScript(HandheldLink& link, const std::vector<ScriptStep>& steps, int finalWaitMs,
              std::ostream& out, std::ostream& err) {
    Reader reader(link, out);
    bool bOpen = true;
    try {
        for (const ScriptStep& step : steps) {
            // A link the PC has already closed ends the run before the send.
            bOpen = reader.ReadFor(0);
            // A step without bytes only waits.
            if (bOpen && !step.bytes.empty()) {
                link.Send(step.bytes);
            }
            if (bOpen && step.waitMs > 0) {
                bOpen = reader.ReadFor(step.waitMs);
            }
            if (!bOpen) {
                break;
            }
        }
        if (bOpen) {
            bOpen = reader.ReadFor(finalWaitMs);
        }
    } catch (const std::runtime_error& e) {
        err << "deskwand-handheld: " << e.what() << '\n';
        return 1;
    }
    if (!bOpen) {
        err << "deskwand-handheld: the PC closed the link\n";
    }
    return 0;
}
