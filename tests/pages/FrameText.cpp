/*
 * Translates between raw wire frames and text for the tests' tables. FrameText checks the header
 * and payload before it formats, and answers "bad frame" for whatever does not fit, so a malformed
 * frame shows up as a plain mismatch. HexBytes goes the other way, from written hex digits to
 * bytes.
 */
#include "pages/FrameText.h"

#include <cstdio>

#include "link/Frame.h"

namespace {

std::string Hex(const std::uint8_t* bytes, std::size_t count) {
    std::string text;
    // Two digits and the terminating zero.
    char digits[3];
    for (std::size_t i = 0; i < count; ++i) {
        std::snprintf(digits, sizeof digits, "%02X", bytes[i]);
        text += digits;
    }
    return text;
}

}  // namespace

std::string FrameText(const std::vector<std::uint8_t>& frame) {
    // The size is tested first, so the header bytes can be read. The payload length is stored high
    // byte first: 00 0E means 14.
    if (frame.size() < wire::kHeaderSize || frame[0] != 'Z' || frame[1] != 'E' || frame[2] != 'B' ||
        frame.size() - wire::kHeaderSize != static_cast<std::size_t>((frame[4] << 8) | frame[5])) {
        return "bad frame";
    }
    const std::uint8_t* payload = frame.data() + wire::kHeaderSize;
    const std::size_t length = frame.size() - wire::kHeaderSize;
    const auto text = [&](const char* name) {
        // Text must end in a zero byte, which is left out of the result. Empty notes are thus a
        // payload of one byte, not of none.
        if (length == 0 || payload[length - 1] != 0) {
            return std::string("bad frame");
        }
        return std::string(name) + " '" +
               std::string(reinterpret_cast<const char*>(payload), length - 1) + "'";
    };
    switch (static_cast<wire::FrameType>(frame[3])) {
        case wire::FrameType::StatusWord:
            return length == 4 ? "word " + Hex(payload, length) : "bad frame";
        case wire::FrameType::StatusText:
            return text("text");
        case wire::FrameType::NotesText:
            return text("notes");
        case wire::FrameType::Capabilities:
            return length == 4 ? "caps " + Hex(payload, length) : "bad frame";
        case wire::FrameType::KeyMap:
            return length == wire::kKeyMapSize ? "keys " + Hex(payload, length) : "bad frame";
    }
    // Reached by a type the switch does not know.
    return "bad frame";
}

std::vector<std::uint8_t> HexBytes(std::string_view hex) {
    std::vector<std::uint8_t> bytes;
    unsigned value = 0;
    int digits = 0;
    for (char c : hex) {
        if (c == ' ') {
            continue;
        }
        // Expects capital hex digits: "5A" gives 5 * 16 + 10 = 90. A single digit left at the end
        // adds no byte.
        value = value * 16 + static_cast<unsigned>(c <= '9' ? c - '0' : c - 'A' + 10);
        if (++digits == 2) {
            bytes.push_back(static_cast<std::uint8_t>(value));
            value = 0;
            digits = 0;
        }
    }
    return bytes;
}
