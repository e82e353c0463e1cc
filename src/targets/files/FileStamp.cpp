/*
 * Builds a file's stamp from a single stat call.
 */
#include "targets/files/FileStamp.h"

#include <sys/stat.h>

namespace targetfiles {

namespace {
std::int64_t Nanoseconds(const timespec& time) {
    // The cast comes first so that the product is computed in 64 bits; 2 s and 5 ns give
    // 2000000005.
    return static_cast<std::int64_t>(time.tv_sec) * 1000000000 + time.tv_nsec;
}
}  // namespace

std::optional<FileStamp> FileStamp::Of(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return std::nullopt;
    }
    return FileStamp{static_cast<std::uintmax_t>(info.st_size), Nanoseconds(info.st_mtim),
                     Nanoseconds(info.st_ctim), info.st_dev, info.st_ino};
}

}  // namespace targetfiles
