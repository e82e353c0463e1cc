#pragma once

#include <sys/types.h>

#include <cstdint>
#include <optional>
#include <string>

namespace targetfiles {

// What tells a file that was read from the same file changed or replaced:
// its size, modification and status-change times, and which file it is
// (device and inode), so that a file put in its place with the same size
// and time still counts as another.
struct FileStamp {
    std::uintmax_t size = 0;
    std::int64_t modifiedNs = 0;
    std::int64_t changedNs = 0;
    dev_t device = 0;
    ino_t inode = 0;
    friend bool operator==(const FileStamp&, const FileStamp&) = default;

    // The stamp of what the path names now (links followed), or nothing
    // when it cannot be looked at.
    static std::optional<FileStamp> Of(const std::string& path);
};

}  // namespace targetfiles
