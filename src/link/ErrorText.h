#pragma once

#include <string>

// The string with that id, its "%ld" filled with code as a signed decimal,
// and a second line that says in words what failed and why:
// "6363: Address already in use".
std::string FormatError(int stringId, long code, const std::string& subject);
// That second line alone.
std::string ErrorLine(const std::string& subject, int code);
