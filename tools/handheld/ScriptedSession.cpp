/*
 * Plays the steps of a script over an open link and prints what arrives meanwhile as JSON lines.
 * All reading goes through one Reader, whose loop feeds the received bytes to the decoder, prints
 * each event and applies it to the panel; the waits for a text or word test that panel. RunScript
 * takes the steps in order, stops once the link is closed and turns the way the run ended into the
 * exit code.
 */
#include "ScriptedSession.h"

#include <poll.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <stdexcept>

#include "HandheldPanel.h"
#include "JsonLine.h"
#include "automation/HandheldText.h"
#include "link/FrameDecoder.h"

namespace {

constexpr int kWaitedInVain = 3;

// One Reader serves the whole run, so the panel carries over between steps and a wait can be met
// by something that arrived during an earlier one.
class Reader {
public:
    enum class Outcome { Met, TimedOut, Closed };

    Reader(HandheldLink& link, std::ostream& out) : m_link(link), m_out(out) {}

    // Prints what arrives until `met` holds of what the handheld shows, at
    // most `ms`; without `met`, for all of `ms`.
    Outcome ReadUntil(const std::function<bool(const HandheldPanel&)>& met, int ms) {
        // Set once, so steady traffic cannot stretch the wait.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            std::vector<std::uint8_t> bytes;
            const HandheldLink::ReadStatus status = m_link.Read(bytes);
            for (const auto& event : m_decoder.Feed(bytes)) {
                m_out << JsonLine(event) << '\n';
                m_panel.Apply(event);
            }
            m_out.flush();
            // Tested before the closed and time checks, so a wait is met at once when the panel
            // already shows what is wanted, and also by a frame read together with the close.
            if (met && met(m_panel)) {
                return Outcome::Met;
            }
            if (status == HandheldLink::ReadStatus::Closed) {
                return Outcome::Closed;
            }
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            // Less than a whole millisecond left rounds down to 0 and ends the wait. With ms 0 the
            // loop makes a single pass, taking what is waiting without blocking.
            if (left.count() <= 0) {
                return Outcome::TimedOut;
            }
            // Data, a hang-up, a time-out and a signal all lead to another read, so the result of
            // poll is not looked at.
            pollfd p{m_link.Fd(), POLLIN, 0};
            poll(&p, 1, static_cast<int>(left.count()));
        }
    }
    // False once the PC has closed the link.
    bool ReadFor(int ms) { return ReadUntil({}, ms) != Outcome::Closed; }
    const HandheldPanel& Panel() const { return m_panel; }

private:
    HandheldLink& m_link;
    std::ostream& m_out;
    wire::FrameDecoder m_decoder;
    HandheldPanel m_panel;
};

std::string Hex(std::uint32_t word) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", word);
    return text;
}

// The step's wait for what the handheld shows, and what it waits for in
// words; none when the step has no such wait.
std::function<bool(const HandheldPanel&)> Condition(const ScriptStep& step, std::string* what) {
    if (step.untilText) {
        *what = "the status text \"" + *step.untilText + "\"";
        // The whole status text must equal the wanted one; a part of it is not enough.
        return [text = *step.untilText](const HandheldPanel& panel) {
            return automation::FromHandheldText(panel.StatusText()) == text;
        };
    }
    if (step.untilWord) {
        *what = "the status word " + Hex(step.untilWord->value) + "/" + Hex(step.untilWord->mask);
        return [bits = *step.untilWord](const HandheldPanel& panel) {
            // With 8/8, a status word of 0000000A leaves 8 under the mask and meets the wait.
            return (panel.StatusWord() & bits.mask) == bits.value;
        };
    }
    return {};
}

}  // namespace

// A close by the PC ends the run with 0, except during a wait for a text or word, where it gives 3
// as a time-out does.
int RunScript(HandheldLink& link, const std::vector<ScriptStep>& steps, int finalWaitMs,
              std::ostream& out, std::ostream& err) {
    Reader reader(link, out);
    bool bOpen = true;
    try {
        for (const ScriptStep& step : steps) {
            // A link the PC has already closed ends the run before the send.
            bOpen = reader.ReadFor(0);
            if (bOpen && !step.bytes.empty()) {
                link.Send(step.bytes);
            }
            if (bOpen && step.waitMs > 0) {
                bOpen = reader.ReadFor(step.waitMs);
            }
            std::string what;
            // An empty met has to be skipped here: ReadUntil would take it as a plain wait for all
            // of untilMs.
            if (const auto met = Condition(step, &what); bOpen && met) {
                const Reader::Outcome outcome = reader.ReadUntil(met, step.untilMs);
                bOpen = outcome != Reader::Outcome::Closed;
                if (outcome != Reader::Outcome::Met) {
                    const HandheldPanel& shown = reader.Panel();
                    err << "deskwand-handheld: " << what << " did not come within " << step.untilMs
                        << " ms" << (bOpen ? "" : ": the PC closed the link before")
                        << " (shown: \"" << automation::FromHandheldText(shown.StatusText())
                        << "\", " << Hex(shown.StatusWord()) << ")\n";
                    return kWaitedInVain;
                }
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
