#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "PageButtons.h"
#include "TerminalKey.h"
#include "link/FrameDecoder.h"

// What the handheld's screen shows: the last status word, status text,
// capability word and key map, and the notes as their pieces arrive.
class HandheldPanel {
public:
    using Button = PageButtons::Button;

    void Apply(const wire::FrameDecoder::Event& event);
    // Before asking for the notes from their beginning: the pieces that come
    // next start a new text.
    void ClearNotes() { m_strNotes.clear(); }
    // After a byte went out: shown on screen; a 'T' starts the notes anew.
    void NoteSent(std::uint8_t code, const std::string& why);
    void NoteNothingSent(const std::string& why) { m_strLastSent = "nothing, " + why; }

    // The byte a key sends, as the handheld chooses it. A handheld key sends
    // the action code of its key map entry (none when that is 0), except
    // that "S" becomes the code of the Start, Pause or Restart button the
    // status word shows, and "T" becomes "U" once the first notes piece of
    // the slide has been asked for. A button key sends the code of the
    // button in its place while that is usable. Other keys send their
    // command's byte.
    std::optional<std::uint8_t> ByteFor(TerminalKey key) const;
    // Why a key that sends nothing sends nothing.
    std::string WhyNothing(TerminalKey key) const;
    // The handheld's name of a key ("Navigation Up"), or of the command.
    static const char* KeyName(TerminalKey key);
    // The page's buttons that the capability word has, in page order, with
    // the one of Start, Pause and Restart that the status word shows.
    std::vector<Button> Buttons() const;
    // The screen as UTF-8 lines.
    std::vector<std::string> Render() const;

    const std::string& StatusText() const { return m_strStatus; }
    std::uint32_t StatusWord() const { return m_dwStatus; }
    const std::string& Notes() const { return m_strNotes; }

private:
    std::uint32_t m_dwStatus = 0;
    std::uint32_t m_dwCapabilities = 0;
    bool m_bHaveCapabilities = false;
    // A 'T' went out since the last empty notes text (a new slide, or the
    // full state): the next piece is asked for with 'U'.
    bool m_bNotesStarted = false;
    std::string m_strStatus;  // handheld text, one byte a character
    std::string m_strNotes;
    wire::KeyMap m_keyMap{};
    std::string m_strLastSent;
    std::string m_strLastError;
};
