#pragma once

#include <string>
#include <string_view>

#include "link/FrameDecoder.h"

// One received frame or decoding error as one line of JSON (without the
// newline): texts converted from the handheld's code page to UTF-8, words
// and the key map as upper-case hex.
std::string JsonLine(const wire::FrameDecoder::Event& event);

// A JSON string literal, quotes included, of UTF-8 text.
std::string JsonString(std::string_view utf8);
