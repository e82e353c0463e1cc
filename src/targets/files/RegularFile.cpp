/*
 * Opens a file for reading or says in words why it will not. Open judges the descriptor it already
 * holds, while Refusal asks about the name alone; both take their wording from the same two
 * helpers.
 */
#include "targets/files/RegularFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace targetfiles {

namespace {

std::string ErrnoRefusal(int error) {
    switch (error) {
        case ENOENT:
        // ENOTDIR means that a parent in the path is no folder, as in "song.mp3/x", so nothing can
        // exist there.
        case ENOTDIR:
            return "the file does not exist";
        case EACCES:
        case EPERM:
            return "the file cannot be read (permission denied)";
        default:
            return std::string("the file cannot be read (") + std::strerror(error) + ")";
    }
}

std::optional<std::string> TypeRefusal(mode_t mode) {
    // The mask drops the permission bits: octal 100644 becomes 100000, which is S_IFREG.
    switch (mode & S_IFMT) {
        case S_IFREG:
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

}  // namespace

RegularFile::Opened RegularFile::Open(const std::string& path) {
    Opened opened;
    // O_NONBLOCK: opening a pipe or a device must not wait for its other
    // end. A socket cannot be opened at all (ENXIO).
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        opened.refusal = errno == ENXIO ? "it is a socket, not a file" : ErrnoRefusal(errno);
        return opened;
    }
    // Ownership is taken at once, so that each early return below closes the descriptor.
    FileDescriptor owned(fd);
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        opened.refusal = ErrnoRefusal(errno);
        return opened;
    }
    if (std::optional<std::string> refusal = TypeRefusal(info.st_mode)) {
        opened.refusal = *refusal;
        return opened;
    }
    // Reads of a regular file then behave as usual, without the flag.
    const int flags = ::fcntl(fd, F_GETFL);
    // A failed F_GETFL gives -1, and writing that back would set nearly every flag.
    if (flags >= 0) {
        ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK);
    }
    opened.size = static_cast<std::int64_t>(info.st_size);
    // The descriptor is handed out only after the checks, so a result with a refusal never carries
    // an open one.
    opened.fd = std::move(owned);
    return opened;
}

std::optional<std::string> RegularFile::Refusal(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return ErrnoRefusal(errno);
    }
    if (std::optional<std::string> refusal = TypeRefusal(info.st_mode)) {
        return refusal;
    }
    // stat succeeds on a file that the user may not read, so the permission needs a question of
    // its own.
    if (::access(path.c_str(), R_OK) != 0) {
        return std::string("the file cannot be read (") + std::strerror(errno) + ")";
    }
    return std::nullopt;
}

}  // namespace targetfiles
