/*
 * Checks a byte string for valid UTF-8 one sequence at a time. One bad sequence sends the whole
 * string to the other decoder, so the two encodings are not mixed within a result.
 */
#include "targets/media/TextEncoding.h"

#include <cstdint>

#include "automation/HandheldText.h"

namespace media {

bool TextEncoding::IsUtf8(std::string_view bytes) {
    std::size_t i = 0;
    while (i < bytes.size()) {
        const auto lead = static_cast<unsigned char>(bytes[i]);
        std::size_t length = 0;
        std::uint32_t cp = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            cp = lead & 0x07;
        } else {
            return false;
        }
        // The whole sequence must fit before its continuation bytes are read.
        if (i + length > bytes.size()) {
            return false;
        }
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(bytes[i + k]);
            if ((next & 0xC0) != 0x80) {
                return false;
            }
            // Each continuation byte adds six bits: C3 A9 gives (3 << 6) | 0x29 = 0xE9.
            cp = (cp << 6) | (next & 0x3F);
        }
        // Overlong forms, surrogates and values past Unicode are not UTF-8.
        const std::uint32_t minimum = length == 2 ? 0x80 : length == 3 ? 0x800 : 0x10000;
        // For example, C0 AF decodes to 0x2F, below the two-byte minimum of 0x80, and is refused.
        if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            return false;
        }
        i += length;
    }
    // An empty string gets here too and counts as UTF-8.
    return true;
}

std::string TextEncoding::ToUtf8(std::string_view bytes) {
    // Windows-1252 is also the handheld's code page: one decoder serves both.
    return IsUtf8(bytes) ? std::string(bytes) : automation::FromHandheldText(bytes);
}

}  // namespace media
