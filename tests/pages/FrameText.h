#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// Frames in a form that reads well in a table of cases: "word 000007FF",
// "text 'Ready'", "notes ''", "caps 000019FF", "keys 2B2D...". A frame whose
// header does not match its payload reads as "bad frame".
std::string FrameText(const std::vector<std::uint8_t>& frame);

// "5A 45 42 ..." as bytes.
std::vector<std::uint8_t> HexBytes(std::string_view hex);
