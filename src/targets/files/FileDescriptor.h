#pragma once

namespace targetfiles {

// An open file descriptor with one owner: closed when the owner goes.
class FileDescriptor {
public:
    FileDescriptor() = default;
    explicit FileDescriptor(int fd) : m_fd(fd) {}
    FileDescriptor(FileDescriptor&& other) noexcept : m_fd(other.Release()) {}
    FileDescriptor& operator=(FileDescriptor&& other) noexcept;
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    ~FileDescriptor();

    int Get() const { return m_fd; }
    bool IsOpen() const { return m_fd >= 0; }
    // The descriptor for a new owner (a library that closes it itself).
    int Release();
    // A second descriptor of the same open file, for a library that takes
    // its descriptor over; closed (-1) when none can be made.
    int Duplicate() const;

private:
    int m_fd = -1;
};

}  // namespace targetfiles
