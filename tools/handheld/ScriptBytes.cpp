/*
 * Converts the text from left to right in one pass, each plain character or escape giving exactly
 * one byte. An error throws, so the caller never gets a partial result.
 */
#include "ScriptBytes.h"

#include <stdexcept>
#include <string>

namespace {

// Gives the digit's value, 0 to 15, or -1 for any other character.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

}  // namespace

std::vector<std::uint8_t> ParseScriptBytes(std::string_view text) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            bytes.push_back(static_cast<std::uint8_t>(text[i]));
            continue;
        }
        // Steps onto the character after the backslash; at the end of the text there is none to
        // read.
        if (++i == text.size()) {
            throw std::invalid_argument("script ends in a lone backslash");
        }
        switch (text[i]) {
            case '0':
                // Takes the one digit only: \012 gives a zero byte and then the characters 1 and
                // 2.
                bytes.push_back(0);
                break;
            case 'n':
                bytes.push_back('\n');
                break;
            case 'r':
                bytes.push_back('\r');
                break;
            case 't':
                bytes.push_back('\t');
                break;
            case '\\':
                bytes.push_back('\\');
                break;
            case 'x': {
                // A digit past the end of the text counts as invalid, so a short \x4 throws
                // instead of reading beyond it.
                const int high = i + 1 < text.size() ? HexDigit(text[i + 1]) : -1;
                const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
                if (high < 0 || low < 0) {
                    throw std::invalid_argument("\\x needs two hex digits");
                }
                // \x1B gives 1 * 16 + 11 = 27.
                bytes.push_back(static_cast<std::uint8_t>(high * 16 + low));
                // Skips the two digits; the loop's own step passes the x.
                i += 2;
                break;
            }
            default:
                throw std::invalid_argument(std::string("unknown escape \\") + text[i]);
        }
    }
    return bytes;
}
