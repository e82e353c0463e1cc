#include "HandheldPanel.h"

#include <array>
#include <cstdio>

#include "automation/HandheldText.h"

namespace {

struct ButtonBit {
    int bit;
    const char* label;
};

constexpr int kSourceBit = 0;
constexpr int kStartBit = 1;
constexpr int kPauseBit = 3;
constexpr int kRestartBit = 4;
// Only the PowerPoint page sets it, and there the source control is its
// "Open File..." button rather than a playlist list.
constexpr int kPowerPointBit = 11;

// After the source and the Start / Pause / Restart place, in page order.
constexpr std::array<ButtonBit, 7> kOtherButtons = {{
    {2, "Close"},
    {5, "|<<"},
    {8, "<<"},
    {7, ">>"},
    {6, ">>|"},
    {9, "+"},
    {10, "-"},
}};

struct KeyLabel {
    const char* terminal;
    const char* handheld;
};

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

bool Bit(std::uint32_t word, int bit) {
    return (word >> bit & 1U) != 0;
}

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

std::string Pad(std::string text, std::size_t width) {
    if (text.size() < width) {
        text.append(width - text.size(), ' ');
    }
    return text;
}

// Notes keep the application's paragraph and line breaks.
void AddTextLines(std::vector<std::string>& lines, const char* title, const std::string& text) {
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
    if (!event.IsFrame()) {
        m_strLastError = event.Describe();
        return;
    }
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
    m_strLastSent = (code == 0 ? std::string("0x00") : CodeText(code)) + " (" + why + ")";
}

std::optional<std::uint8_t> HandheldPanel::ByteFor(TerminalKey key) const {
    if (IsHandheldKey(key)) {
        const std::uint8_t code = m_keyMap[static_cast<std::size_t>(key)];
        return code == 0 ? std::nullopt : std::optional<std::uint8_t>(code);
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
        default:
            return "redraw";
    }
}

std::vector<HandheldPanel::Button> HandheldPanel::Buttons() const {
    std::vector<Button> buttons;
    const std::uint32_t caps = m_dwCapabilities;
    if (Bit(caps, kSourceBit)) {
        buttons.push_back(
            {Bit(caps, kPowerPointBit) ? "Open File..." : "Playlist", Bit(m_dwStatus, kSourceBit)});
    }
    // Restart wins over Pause; whichever of the two shows is usable.
    if (Bit(m_dwStatus, kRestartBit)) {
        if (Bit(caps, kRestartBit)) {
            buttons.push_back({"Restart", true});
        }
    } else if (Bit(m_dwStatus, kPauseBit)) {
        if (Bit(caps, kPauseBit)) {
            buttons.push_back({"Pause", true});
        }
    } else if (Bit(caps, kStartBit)) {
        buttons.push_back({"Start", Bit(m_dwStatus, kStartBit)});
    }
    for (const ButtonBit& b : kOtherButtons) {
        if (Bit(caps, b.bit)) {
            buttons.push_back({b.label, Bit(m_dwStatus, b.bit)});
        }
    }
    return buttons;
}

std::vector<std::string> HandheldPanel::Render() const {
    std::vector<std::string> lines;
    AddTextLines(lines, "Status:  ", m_strStatus);
    std::string buttons = "Buttons: ";
    if (!m_bHaveCapabilities) {
        buttons += "(no capability word yet)";
    }
    for (const Button& b : Buttons()) {
        buttons += (b.bEnabled ? "[" : "(") + b.label + (b.bEnabled ? "] " : ") ");
    }
    lines.push_back(buttons);
    lines.push_back("Key map:");
    constexpr std::size_t kRows = wire::kKeyMapSize / 2;
    for (std::size_t row = 0; row < kRows; ++row) {
        std::string line = "  ";
        for (const std::size_t k : {row, row + kRows}) {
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
