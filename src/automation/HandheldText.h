#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace automation {

// Automation text is UTF-8; the handheld shows Windows-1252, one byte a
// character. A character with no place in that code page becomes '?', and so
// does each malformed UTF-8 sequence, so every length counts handheld bytes.
std::string ToHandheldText(std::string_view utf8);
// The first maxBytes handheld bytes of that text, for a frame that shows no
// more: the text past them is never looked at, however long it is.
std::string ToHandheldText(std::string_view utf8, std::size_t maxBytes);

// The longest start of a UTF-8 text within maxBytes that does not cut a
// character in two: how a text read from outside is bounded.
std::string_view Utf8Prefix(std::string_view utf8, std::size_t maxBytes);

// The way back, for showing a handheld text on the PC. Bytes the code page
// leaves undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) become U+FFFD.
std::string FromHandheldText(std::string_view handheld);

}  // namespace automation
