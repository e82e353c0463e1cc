#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "TerminalKey.h"
#include "link/FrameDecoder.h"

// What the handheld's screen shows: the last status word, status text,
// capability word and key map, and the notes as their pieces arrive.
class HandheldPanel {
public:
    struct Button {
        std::string label;
        bool bEnabled = false;
        bool operator==(const Button&) const = default;
    };

    void Apply(const wire::FrameDecoder::Event& event);
    // Before asking for the notes from their beginning: the pieces that come
    // next start a new text.
    void ClearNotes() { m_strNotes.clear(); }
    void NoteSent(std::uint8_t code, const std::string& why);
    void NoteNothingSent(const std::string& why) { m_strLastSent = "nothing, " + why; }

    // The byte a key sends: for a handheld key the action code its key map
    // entry holds (none when that is 0), else the byte of the command.
    std::optional<std::uint8_t> ByteFor(TerminalKey key) const;
    // The handheld's name of a key ("Navigation Up"), or of the command.
    static const char* KeyName(TerminalKey key);
    // The page's buttons that the capability word has, in page order, with
    // the one of Start, Pause and Restart that the status word shows.
    std::vector<Button> Buttons() const;
    // The screen as UTF-8 lines.
    std::vector<std::string> Render() const;

    const std::string& StatusText() const { return m_strStatus; }
    const std::string& Notes() const { return m_strNotes; }

private:
    std::uint32_t m_dwStatus = 0;
    std::uint32_t m_dwCapabilities = 0;
    bool m_bHaveCapabilities = false;
    std::string m_strStatus;  // handheld text, one byte a character
    std::string m_strNotes;
    wire::KeyMap m_keyMap{};
    std::string m_strLastSent;
    std::string m_strLastError;
};
