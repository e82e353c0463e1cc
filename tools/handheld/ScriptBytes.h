#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// The bytes of a --script argument: plain characters as they are, and the
// escapes \xHH (two hex digits), \0, \n, \r, \t and \\. Anything else after
// a backslash throws std::invalid_argument, so a typo never sends a byte the
// user did not mean.
std::vector<std::uint8_t> ParseScriptBytes(std::string_view text);
