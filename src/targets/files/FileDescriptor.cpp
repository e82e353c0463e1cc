/*
 * Closes, hands over and duplicates descriptors; a negative m_fd means that nothing is owned.
 */
#include "targets/files/FileDescriptor.h"

#include <fcntl.h>
#include <unistd.h>

namespace targetfiles {

FileDescriptor& FileDescriptor::operator=(FileDescriptor&& other) noexcept {
    // Without this test, moving an object onto itself would close the descriptor it should keep.
    if (this != &other) {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
        m_fd = other.Release();
    }
    return *this;
}

FileDescriptor::~FileDescriptor() {
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

int FileDescriptor::Release() {
    const int fd = m_fd;
    m_fd = -1;
    return fd;
}

int FileDescriptor::Duplicate() const {
    return m_fd >= 0 ? ::fcntl(m_fd, F_DUPFD_CLOEXEC, 0) : -1;
}

}  // namespace targetfiles
