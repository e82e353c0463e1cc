/*
 * Keeps what the PC last sent and works out from it both the lines on the screen and the byte a
 * key press sends. Apply stores each decoded event in the fields, which ByteFor, WhyNothing,
 * Buttons and Render only read. ByteFor changes nothing itself: the caller sends the byte and then
 * calls NoteSent, which records that the notes were asked for. Without that call a key mapped to
 * 'T' would go on sending 'T'.
 */
#include "HandheldPanel.h"

#include <array>
#include <cstdio>

#include "automation/HandheldText.h"

namespace {

struct KeyLabel {
    const char* terminal;
    const char* handheld;
};

// The order is a contract: ByteFor and KeyName turn a TerminalKey into an index, and Render uses
// the same index for this table and for the key map. A row moved here would label the wrong key.
constexpr std::array<KeyLabel, wire::kKeyMapSize> kKeyLabels = {{
    {"Up", "Navigation Up"},
    {"Down", "Navigation Down"},
    {"Left", "Navigation Left"},
    {"Right", "Navigation Right"},
    {"Enter", "Navigation Press"},
    {"PgUp", "JogDial Up"},
    {"PgDn", "JogDial Down"},
    {"Space", "JogDial Push"},
    {"F1", "Application Key 1"},
    {"F2", "Application Key 2"},
    {"F3", "Application Key 3"},
    {"F4", "Application Key 4"},
}};

// Shows printable ASCII as itself and any other code in hex: 0x4E gives "N", a space gives "0x20".
// The longest result, four characters and the terminator, fits the buffer.
std::string CodeText(std::uint8_t code) {
    if (code == 0) {
        return "none";
    }
    char text[8];
    if (code > 0x20 && code < 0x7F) {
        std::snprintf(text, sizeof text, "%c", code);
    } else {
        std::snprintf(text, sizeof text, "0x%02X", code);
    }
    return text;
}

// A text longer than the width is kept whole, not cut.
std::string Pad(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

// Notes keep the application's paragraph and line breaks.
void AddTextLines(std::vector<std::string>& lines, const char* title, const std::string& text) {
    // Lines after the first are indented by the title's width, so the text stays in one column. An
    // empty text still gives one line with the title.
    std::string line = title;
    for (const char c : automation::FromHandheldText(text)) {
        if (c == '\r' || c == '\n' || c == '\v') {
            lines.push_back(line);
            line = std::string(std::string_view(title).size(), ' ');
        } else {
            line += c;
        }
    }
    lines.push_back(line);
}

}  // namespace

void HandheldPanel::Apply(const wire::FrameDecoder::Event& event) {
    // A bad frame changes nothing but the error, which stays on screen until another replaces it.
    if (!event.IsFrame()) {
        m_strLastError = event.Describe();
        return;
    }
    // A type not listed here leaves the panel as it was.
    switch (static_cast<wire::FrameType>(event.type)) {
        case wire::FrameType::StatusWord:
            m_dwStatus = event.Word();
            break;
        case wire::FrameType::StatusText:
            m_strStatus = event.Text();
            break;
        case wire::FrameType::NotesText:
            // An empty text means there are no notes; any other is the next piece.
            if (event.Text().empty()) {
                m_strNotes.clear();
                // A new slide's notes begin with 'T' again.
                m_bNotesStarted = false;
            } else {
                m_strNotes += event.Text();
            }
            break;
        case wire::FrameType::Capabilities:
            m_dwCapabilities = event.Word();
            m_bHaveCapabilities = true;
            break;
        case wire::FrameType::KeyMap:
            m_keyMap = event.Keys();
            break;
    }
}

void HandheldPanel::NoteSent(std::uint8_t code, const std::string& why) {
    if (code == 'T') {
        // The pieces that come next start a new text.
        ClearNotes();
        m_bNotesStarted = true;
    }
    // CodeText would call 0 "none", but a 0 that was sent is a real byte, the full-state request.
    m_strLastSent = (code == 0 ? std::string("0x00") : CodeText(code)) + " (" + why + ")";
}

std::optional<std::uint8_t> HandheldPanel::ByteFor(TerminalKey key) const {
    if (IsHandheldKey(key)) {
        // IsHandheldKey guards this index; the other keys have no place in the key map.
        const std::uint8_t code = m_keyMap[static_cast<std::size_t>(key)];
        switch (code) {
            case 0:
                return std::nullopt;
            case 'S':
                // Takes the code without looking at bEnabled or the capability word, unlike the
                // button keys below.
                return PageButtons::StartPlace(m_dwStatus).code;
            case 'T':
                // The first press sends 'T', and NoteSent then sets the flag; the following ones
                // send 'U' until an empty notes text clears it.
                return m_bNotesStarted ? std::uint8_t{'U'} : std::uint8_t{'T'};
            default:
                return code;
        }
    }
    if (IsButtonKey(key)) {
        // Empty when the page lacks the button; WhyNothing tells that case from a button that is
        // there but not usable.
        const auto button = PageButtons::OnKey(key, m_dwCapabilities, m_dwStatus);
        return button && button->bEnabled ? std::optional<std::uint8_t>(button->code)
                                          : std::nullopt;
    }
    switch (key) {
        case TerminalKey::FullState:
            return wire::kFullStateRequest;
        case TerminalKey::Notes:
            return std::uint8_t{'T'};
        case TerminalKey::NextNotes:
            return std::uint8_t{'U'};
        case TerminalKey::Leave:
        case TerminalKey::Quit:
            return wire::kLeave;
        default:
            return std::nullopt;
    }
}

// Leave and Quit share a name because they send the same byte.
const char* HandheldPanel::KeyName(TerminalKey key) {
    if (IsHandheldKey(key)) {
        return kKeyLabels[static_cast<std::size_t>(key)].handheld;
    }
    switch (key) {
        case TerminalKey::FullState:
            return "full-state request";
        case TerminalKey::Notes:
            return "notes from the start";
        case TerminalKey::NextNotes:
            return "next notes piece";
        case TerminalKey::Leave:
        case TerminalKey::Quit:
            return "leave";
        case TerminalKey::StartPause:
            return "Start/Pause/Restart button";
        case TerminalKey::Close:
            return "Close button";
        case TerminalKey::First:
            return "|<< button";
        case TerminalKey::Previous:
            return "<< button";
        case TerminalKey::Next:
            return ">> button";
        case TerminalKey::Last:
            return ">>| button";
        case TerminalKey::VolumeUp:
            return "+ button";
        case TerminalKey::VolumeDown:
            return "- button";
        default:
            return "redraw";
    }
}

// Meant for a key for which ByteFor gave nothing. It does not check that again, and would call a
// usable button not usable.
std::string HandheldPanel::WhyNothing(TerminalKey key) const {
    if (IsButtonKey(key)) {
        const auto button = PageButtons::OnKey(key, m_dwCapabilities, m_dwStatus);
        return button ? button->label + " is not usable now"
                      : std::string("the page has no ") + KeyName(key);
    }
    return std::string(KeyName(key)) + " has no action";
}

std::vector<HandheldPanel::Button> HandheldPanel::Buttons() const {
    return PageButtons::Shown(m_dwCapabilities, m_dwStatus);
}

std::vector<std::string> HandheldPanel::Render() const {
    std::vector<std::string> lines;
    AddTextLines(lines, "Status:  ", m_strStatus);
    std::string buttons = "Buttons: ";
    // The word starts at 0, so only this flag tells a word not yet received from one that is
    // really 0.
    if (!m_bHaveCapabilities) {
        buttons += "(no capability word yet)";
    }
    // Each with the key that presses it: s:[Start], or e:(Close) when not usable.
    for (const Button& b : Buttons()) {
        // A button whose key is 0 has no key to press and is shown without a prefix.
        if (b.key != 0) {
            buttons += std::string(1, b.key) + ":";
        }
        buttons += (b.bEnabled ? "[" : "(") + b.label + (b.bEnabled ? "] " : ") ");
    }
    lines.push_back(buttons);
    lines.push_back("Key map:");
    // Two columns, the second starting halfway through the table: with 12 entries kRows is 6, and
    // row 0 holds Up (0) and PgDn (6).
    constexpr std::size_t kRows = wire::kKeyMapSize / 2;
    for (std::size_t row = 0; row < kRows; ++row) {
        std::string line = "  ";
        for (const std::size_t k : {row, row + kRows}) {
            // The widths leave a gap after the longest entries, such as "Application Key 1" with
            // 17 characters in 19. A longer label would push the columns out of line.
            line += Pad(kKeyLabels[k].terminal, 7) + Pad(kKeyLabels[k].handheld, 19) +
                    Pad(CodeText(m_keyMap[k]), 8);
        }
        lines.push_back(line);
    }
    AddTextLines(lines, "Notes:   ", m_strNotes);
    if (!m_strLastSent.empty()) {
        lines.push_back("Sent:    " + m_strLastSent);
    }
    if (!m_strLastError.empty()) {
        lines.push_back("Error:   " + m_strLastError);
    }
    return lines;
}
