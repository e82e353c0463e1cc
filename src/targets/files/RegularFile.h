#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "targets/files/FileDescriptor.h"

namespace targetfiles {

// A file that a user names (a presentation, a music file, a playlist) is
// read only when it is a regular file. A named pipe would block the opening
// until something writes to it, and a device or a folder is no document.
class RegularFile {
public:
    // The file opened once, by descriptor, for reading: what the name
    // pointed to at that moment, so a name swapped for a pipe after any
    // earlier look cannot block. Either an open descriptor of a regular
    // file, or why not.
    struct Opened {
        FileDescriptor fd;
        std::int64_t size = 0;
        std::string refusal;  // empty when fd is open
    };

    // Opens without blocking (a pipe or a device never waits for a peer)
    // and refuses what the open descriptor shows is no regular file. Reads
    // from the descriptor block as on any regular file.
    static Opened Open(const std::string& path);

    // Nothing when the path names a regular file (or a link to one) that
    // can be read;
    // otherwise why not, in words that can follow the file's name: "the
    // file does not exist", "it is a named pipe (FIFO), not a file", ...
    // The file is only looked at, never opened: good for a listing, not
    // for a check before an open (use Open for that).
    static std::optional<std::string> Refusal(const std::string& path);
};

}  // namespace targetfiles
