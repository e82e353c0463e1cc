/*
 * Decodes terminal input with a buffer that outlives each call: Feed appends the new bytes and
 * takes keys off the front until the buffer is empty or begins with an unfinished escape sequence.
 * DecodeOne tells the sequence forms apart and leaves the meaning of a plain byte, a final letter
 * or a number before a tilde to the three helpers. Every form reports how many bytes it used even
 * when it yields no key, so unknown input is skipped rather than blocking what follows.
 */
#include "KeyDecoder.h"

#include <algorithm>
#include <optional>
#include <string_view>

namespace {

constexpr std::uint8_t kEsc = 0x1B;
// Longer than any key's sequence: past this an unfinished one is noise.
constexpr std::size_t kMaxSequence = 16;

std::optional<TerminalKey> PlainKey(std::uint8_t byte) {
    switch (byte) {
        case '\r':
        // Raw mode stops the terminal from turning a carriage return into a newline, so both are
        // accepted as Enter.
        case '\n':
            return TerminalKey::NavPress;
        case ' ':
            return TerminalKey::JogPush;
        case '0':
            return TerminalKey::FullState;
        case 't':
            return TerminalKey::Notes;
        case 'u':
            return TerminalKey::NextNotes;
        case 'x':
            return TerminalKey::Leave;
        case 's':
            return TerminalKey::StartPause;
        case 'e':
            return TerminalKey::Close;
        case 'f':
            return TerminalKey::First;
        case 'p':
            return TerminalKey::Previous;
        case 'n':
            return TerminalKey::Next;
        case 'l':
            return TerminalKey::Last;
        case '+':
            return TerminalKey::VolumeUp;
        case '-':
            return TerminalKey::VolumeDown;
        case 'q':
        case 0x03:  // Ctrl-C: the terminal is raw, so it comes as a byte
        case 0x04:  // Ctrl-D
            return TerminalKey::Quit;
        case 0x0C:  // Ctrl-L
            return TerminalKey::Redraw;
        default:
            return std::nullopt;
    }
}

// The final letter of ESC [ ... X or ESC O X; modifiers are ignored.
std::optional<TerminalKey> LetterKey(std::uint8_t final) {
    switch (final) {
        case 'A':
            return TerminalKey::NavUp;
        case 'B':
            return TerminalKey::NavDown;
        case 'D':
            return TerminalKey::NavLeft;
        case 'C':
            return TerminalKey::NavRight;
        case 'P':
            return TerminalKey::App1;
        case 'Q':
            return TerminalKey::App2;
        case 'R':
            return TerminalKey::App3;
        case 'S':
            return TerminalKey::App4;
        default:
            return std::nullopt;
    }
}

// ESC [ N ~ and ESC [ N ; M ~.
std::optional<TerminalKey> TildeKey(std::string_view params) {
    // Cuts off a modifier: "5;2" becomes "5". Without a semicolon find returns npos and substr
    // keeps the whole text.
    const std::string_view number = params.substr(0, params.find(';'));
    if (number == "5") {
        return TerminalKey::JogUp;
    }
    if (number == "6") {
        return TerminalKey::JogDown;
    }
    // 11 to 14 are F1 to F4: "13" gives '3' - '1' = 2, hence App3. The sum relies on App1 to App4
    // being consecutive in the enum.
    if (number.size() == 2 && number[0] == '1' && number[1] >= '1' && number[1] <= '4') {
        return static_cast<TerminalKey>(static_cast<int>(TerminalKey::App1) + (number[1] - '1'));
    }
    return std::nullopt;
}

}  // namespace

std::vector<TerminalKey> KeyDecoder::Feed(std::span<const std::uint8_t> bytes) {
    m_pending.insert(m_pending.end(), bytes.begin(), bytes.end());
    std::vector<TerminalKey> keys;
    std::size_t used = 0;
    // DecodeOne reads the first byte unconditionally, so the check for an empty buffer has to come
    // first. A result of 0 stops the loop and leaves the bytes for the next call.
    while (!m_pending.empty() && (used = DecodeOne(keys)) > 0) {
        m_pending.erase(m_pending.begin(), m_pending.begin() + static_cast<std::ptrdiff_t>(used));
    }
    return keys;
}

std::size_t KeyDecoder::DecodeOne(std::vector<TerminalKey>& out) const {
    const std::vector<std::uint8_t>& b = m_pending;
    if (b[0] != kEsc) {
        if (const auto key = PlainKey(b[0])) {
            out.push_back(*key);
        }
        return 1;
    }
    // An Escape at the end of the buffer may be the start of a sequence, so it waits until another
    // byte arrives.
    if (b.size() < 2) {
        return 0;
    }
    if (b[1] == 'O') {  // SS3: ESC O A..D (arrows), ESC O P..S (F1-F4)
        if (b.size() < 3) {
            return 0;
        }
        if (const auto key = LetterKey(b[2])) {
            out.push_back(*key);
        }
        return 3;
    }
    if (b[1] != '[') {
        return 1;  // a lone Escape; what follows is read on its own
    }
    // Has to come before the general scan below: the second '[' is 0x5B, within the range of final
    // bytes, and would end the sequence one byte too early, leaving the letter to be read as a key
    // of its own.
    if (b.size() >= 3 && b[2] == '[') {  // the Linux console's F1-F4: ESC [ [ A..D
        if (b.size() < 4) {
            return 0;
        }
        if (b[3] >= 'A' && b[3] <= 'D') {
            // ESC [ [ C gives 'C' - 'A' = 2, hence App3.
            out.push_back(
                static_cast<TerminalKey>(static_cast<int>(TerminalKey::App1) + (b[3] - 'A')));
        }
        return 4;
    }
    // CSI: parameters and intermediates, then a final byte from 0x40 to 0x7E.
    const auto final =
        std::find_if(b.begin() + 2, b.end(), [](std::uint8_t c) { return c >= 0x40 && c <= 0x7E; });
    if (final == b.end()) {
        // Using up one byte drops the Escape, so endless parameters cannot hold the buffer
        // forever. With 16 bytes or fewer the rest may still come.
        return b.size() > kMaxSequence ? 1 : 0;
    }
    // The text between ESC [ and the final byte. For ESC [ 5 ~ the final byte is at index 3, so
    // the length is 3 - 2 = 1 and the text is "5". It is a view into m_pending, valid only until
    // Feed erases the used bytes.
    const std::string_view params(reinterpret_cast<const char*>(b.data()) + 2,
                                  static_cast<std::size_t>(final - b.begin()) - 2);
    const std::optional<TerminalKey> key = *final == '~' ? TildeKey(params) : LetterKey(*final);
    if (key) {
        out.push_back(*key);
    }
    // Counts the final byte too, so an unknown sequence disappears whole and none of its
    // characters is taken for a key.
    return static_cast<std::size_t>(final - b.begin()) + 1;
}
