#pragma once

#include <optional>
#include <string>

namespace targetfiles {

// A file that a user names (a presentation, a music file, a playlist) is
// read only when it is a regular file. A named pipe would block the opening
// until something writes to it, and a device or a folder is no document.
class RegularFile {
public:
    // Nothing when the path names a regular file (or a link to one) that
    // can be read;
    // otherwise why not, in words that can follow the file's name: "the
    // file does not exist", "it is a named pipe (FIFO), not a file", ...
    // The file is only looked at, never opened.
    static std::optional<std::string> Refusal(const std::string& path);
};

}  // namespace targetfiles
