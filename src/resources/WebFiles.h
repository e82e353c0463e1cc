#pragma once

#include <span>
#include <string_view>

namespace resources {

// A file of the phone page, compiled into the program from
// src/resources/web/, as it is and gzip-compressed.
struct WebFile {
    std::string_view path;  // as requested, "/" for the page
    std::string_view type;  // Content-Type
    std::string_view body;
    std::string_view gzipped;
};

std::span<const WebFile> WebFiles();
// The file served at path, or null.
const WebFile* FindWebFile(std::string_view path);

}  // namespace resources
