#pragma once

#include <string>

// The string with that id, its "%ld" filled with code as a signed decimal.
std::string FormatError(int stringId, long code);
