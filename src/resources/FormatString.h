#pragma once

#include <cstdio>
#include <string>

#include "resources/Resources.h"

namespace resources {

// The string with that id, its printf-style fields ("%d", "%s", "%ld") filled
// with the arguments in order. The format is the string table's own, never
// outside text.
template <class... Args>
std::string FormatString(int id, Args... args) {
    const std::string format = LoadString(id);
    const int size = std::snprintf(nullptr, 0, format.c_str(), args...);
    if (size <= 0) {
        return {};
    }
    std::string text(static_cast<std::size_t>(size) + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), args...);
    text.resize(static_cast<std::size_t>(size));
    return text;
}

}  // namespace resources
