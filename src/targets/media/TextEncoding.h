#pragma once

#include <string>
#include <string_view>

namespace media {

// Names and playlist lines come in any encoding: UTF-8 stays as it is, any
// other byte string is read as Windows-1252, so every name can be shown.
class TextEncoding {
public:
    static bool IsUtf8(std::string_view bytes);
    static std::string ToUtf8(std::string_view bytes);
};

}  // namespace media
