/*
 * Decides from a path's metadata whether it can be read as a regular file, and words the reason
 * when it cannot.
 */
#include "targets/files/RegularFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace targetfiles {

std::optional<std::string> RegularFile::Refusal(const std::string& path) {
    struct stat info {};
    // stat follows links, so a link is judged by its target, and a dangling one counts as a file
    // that does not exist.
    if (::stat(path.c_str(), &info) != 0) {
        switch (errno) {
            case ENOENT:
            case ENOTDIR:
                return "the file does not exist";
            case EACCES:
                return "the file cannot be read (permission denied)";
            default:
                return std::string("the file cannot be read (") + std::strerror(errno) + ")";
        }
    }
    const mode_t type = info.st_mode & S_IFMT;
    switch (type) {
        case S_IFREG:
            // stat needs no read permission on the file itself, so a file can pass it and still be
            // unreadable; access finds that out.
            if (::access(path.c_str(), R_OK) != 0) {
                return std::string("the file cannot be read (") + std::strerror(errno) + ")";
            }
            return std::nullopt;
        case S_IFDIR:
            return "it is a folder, not a file";
        case S_IFIFO:
            return "it is a named pipe (FIFO), not a file";
        case S_IFCHR:
        case S_IFBLK:
            return "it is a device, not a file";
        case S_IFSOCK:
            return "it is a socket, not a file";
        default:
            return "it is not a regular file";
    }
}

}  // namespace targetfiles
