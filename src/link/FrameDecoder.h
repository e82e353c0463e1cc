#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "link/Frame.h"

namespace wire {

// The handheld's side of the frames: bytes in any pieces, frames and errors
// out. After an error the decoder looks for the next "ZEB", starting right
// after the magic that began the bad frame, so a frame cut short is not
// allowed to swallow the one behind it.
class FrameDecoder {
public:
    enum class Kind : std::uint8_t {
        Frame,
        WrongMagic,         // a byte where "ZEB" was expected; skipping to the next one
        UnknownType,        // a type byte above 4
        LengthMismatch,     // a length the type does not allow
        MissingTerminator,  // a text frame whose last byte is not 0
    };

    struct Event {
        Kind kind = Kind::Frame;
        std::uint8_t type = 0;              // the type byte (not set for WrongMagic)
        std::uint16_t length = 0;           // the length field (not set for WrongMagic)
        std::uint8_t byte = 0;              // WrongMagic: the first byte that did not fit
        std::vector<std::uint8_t> payload;  // Frame and MissingTerminator

        bool IsFrame() const { return kind == Kind::Frame; }
        // Status and capability words: the four payload bytes, big-endian.
        std::uint32_t Word() const;
        // Text frames: the payload without its terminating zero.
        std::string Text() const;
        // Key map frames: the twelve bytes in key order.
        KeyMap Keys() const;
        // A one-line account of an error, for people.
        std::string Describe() const;
    };

    std::vector<Event> Feed(std::span<const std::uint8_t> bytes);

    // The payload length a type allows; texts allow 1 to 501.
    static bool LengthFits(std::uint8_t type, std::uint16_t length);

private:
    enum class State : std::uint8_t { Magic, Type, LengthHigh, LengthLow, Payload };

    // Consumes bytes from the front of `bytes`, at least one.
    std::size_t Step(std::span<const std::uint8_t> bytes, std::vector<Event>& out);
    void MagicByte(std::uint8_t byte, std::vector<Event>& out);
    void HeaderDone(std::vector<Event>& out);
    void PayloadDone(std::vector<Event>& out);
    // Reports an error about the frame begun by the last magic, then searches
    // its bytes after the magic for the next one.
    void Fail(Event error, std::vector<std::uint8_t> rest, std::vector<Event>& out);

    State m_state = State::Magic;
    std::size_t m_nMagic = 0;  // how much of "ZEB" has been seen
    bool m_bSynced = true;     // false while skipping after an error
    std::uint8_t m_type = 0;
    std::uint16_t m_length = 0;
    std::vector<std::uint8_t> m_payload;
};

}  // namespace wire
