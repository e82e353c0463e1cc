#include "automation/HandheldText.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace automation {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; 0 where the code page defines nothing.
constexpr std::array<char32_t, 32> kHighControls = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,  // 80-87
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,       // 88-8F
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  // 90-97
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,  // 98-9F
};

char ToCodePage(char32_t c) {
    // Outside 0x80 to 0x9F the code page and Unicode agree, so the code point is the byte.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF)) {
        return static_cast<char>(c);
    }
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        // U+20AC sits at index 0 and gives 0x80, while U+0081 matches no entry and ends as '?'.
        if (kHighControls[i] != 0 && kHighControls[i] == c) {
            return static_cast<char>(0x80 + i);
        }
    }
    return '?';
}

bool IsContinuation(unsigned char b) {
    return (b & 0xC0) == 0x80;
}

// Decodes one character at text[pos] and moves pos past it. A malformed
// sequence is consumed as far as it stays a valid prefix (the maximal
// subpart) and yields nothing, so it turns into a single '?'.
bool DecodeOne(std::string_view text, std::size_t& pos, char32_t& out) {
    // Needs pos < text.size(). The lead byte is consumed before any check, so each call advances
    // and the caller's loop ends.
    const auto lead = static_cast<unsigned char>(text[pos++]);
    if (lead < 0x80) {
        out = lead;
        return true;
    }
    int length = 0;
    // These bounds apply to the second byte only; later ones take the full continuation range.
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        low = lead == 0xE0 ? 0xA0 : 0x80;   // no overlong forms
        high = lead == 0xED ? 0x9F : 0xBF;  // no surrogates
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;  // nothing past U+10FFFF
    } else {
        return false;
    }
    // The mask drops the length marker. For E2 82 AC the length is 3, the mask 0x0F and the start
    // value 2; the next bytes make it 0x82, then 0x20AC.
    char32_t value = lead & (0xFF >> (length + 1));
    for (int i = 1; i < length; ++i) {
        if (pos >= text.size()) {
            return false;
        }
        const auto b = static_cast<unsigned char>(text[pos]);
        const bool inRange = i == 1 ? (b >= low && b <= high) : IsContinuation(b);
        // The offending byte is not consumed but read as the next lead: E2 41 gives "?A".
        if (!inRange) {
            return false;
        }
        value = (value << 6) | (b & 0x3F);
        ++pos;
    }
    out = value;
    return true;
}

// Three bytes suffice, because the caller passes a byte value, a table entry or U+FFFD, all below
// 0x10000.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

}  // namespace

std::string ToHandheldText(std::string_view utf8) {
    return ToHandheldText(utf8, utf8.size());
}

std::string ToHandheldText(std::string_view utf8, std::size_t maxBytes) {
    std::string out;
    out.reserve(std::min(utf8.size(), maxBytes));
    std::size_t pos = 0;
    // One handheld byte a character, so no more than maxBytes are decoded.
    while (pos < utf8.size() && out.size() < maxBytes) {
        char32_t c = 0;
        out += DecodeOne(utf8, pos, c) ? ToCodePage(c) : '?';
    }
    return out;
}

std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxBytes) {
    if (utf8.size() <= maxBytes) {
        return utf8;
    }
    std::size_t end = maxBytes;
    while (end > 0 && IsContinuation(static_cast<unsigned char>(utf8[end]))) {
        --end;
    }
    return utf8.substr(0, end);
}

std::string FromHandheldText(std::string_view handheld) {
    std::string out;
    out.reserve(handheld.size());
    for (char ch : handheld) {
        const auto b = static_cast<unsigned char>(ch);
        char32_t c = b;
        if (b >= 0x80 && b <= 0x9F) {
            c = kHighControls[b - 0x80] != 0 ? kHighControls[b - 0x80] : 0xFFFD;
        }
        AppendUtf8(out, c);
    }
    return out;
}

}  // namespace automation
