/*
 * Turns one decoder event into one JSON object: an error with its description, or a frame with its
 * type, its length and either text or hex. Text is converted to UTF-8 first and escaped second,
 * which keeps line breaks inside a text from splitting the output line.
 */
#include "JsonLine.h"

#include <cstdio>

#include "automation/HandheldText.h"

namespace {

// Two digits per byte, high half first: 0x3F gives 3 and then 15, so "3F".
std::string Hex(const std::vector<std::uint8_t>& bytes) {
    static constexpr char kDigits[] = "0123456789ABCDEF";
    std::string hex;
    hex.reserve(bytes.size() * 2);
    for (const std::uint8_t b : bytes) {
        hex += kDigits[b >> 4];
        hex += kDigits[b & 0x0F];
    }
    return hex;
}

bool IsText(std::uint8_t type) {
    return type == static_cast<std::uint8_t>(wire::FrameType::StatusText) ||
           type == static_cast<std::uint8_t>(wire::FrameType::NotesText);
}

}  // namespace

std::string JsonString(std::string_view utf8) {
    std::string out = "\"";
    for (const char c : utf8) {
        // Where char is signed, UTF-8 bytes from 0x80 up are negative and would pass the test for
        // control characters below; the unsigned value keeps them out of it.
        const auto u = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (u < 0x20 || u == 0x7F) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", u);
            out += escape;
        } else {
            out += c;
        }
    }
    out += '"';
    return out;
}

std::string JsonLine(const wire::FrameDecoder::Event& event) {
    if (!event.IsFrame()) {
        return "{\"error\":" + JsonString(event.Describe()) + "}";
    }
    std::string line =
        "{\"type\":" + std::to_string(event.type) + ",\"length\":" + std::to_string(event.length);
    if (IsText(event.type)) {
        line += ",\"text\":" + JsonString(automation::FromHandheldText(event.Text()));
    } else {
        // Hex digits need no escaping, so they go between plain quotes.
        line += ",\"hex\":\"" + Hex(event.payload) + "\"";
    }
    return line + "}";
}
