#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

// The handheld's end of the link: a TCP connection to the PC, a serial
// device it opens, or the master side of a pseudo-terminal pair whose slave
// the PC opens. Every wait is bounded; failures throw std::runtime_error
// with a message for the user.
class HandheldLink {
public:
    enum class ReadStatus { Data, Nothing, Closed };

    static std::unique_ptr<HandheldLink> Connect(const std::string& hostPort, int timeoutMs);
    static std::unique_ptr<HandheldLink> OpenSerial(const std::string& path);
    static std::unique_ptr<HandheldLink> OpenPty();

    ~HandheldLink();
    HandheldLink(const HandheldLink&) = delete;
    HandheldLink& operator=(const HandheldLink&) = delete;

    int Fd() const { return m_fd; }
    // --pty: the path the PC opens.
    const std::string& PeerPath() const { return m_peerPath; }
    // --pty: waits until the PC has opened the slave side; false on time-out.
    bool WaitForPeer(int timeoutMs) const;

    // Writes every byte, waiting at most 20 ms a byte (and 2 s at least).
    void Send(std::span<const std::uint8_t> bytes);
    // Appends what is waiting now, without blocking.
    ReadStatus Read(std::vector<std::uint8_t>& into);

private:
    enum class Kind { Socket, Serial, PtyMaster };
    HandheldLink(int fd, Kind kind) : m_fd(fd), m_kind(kind) {}

    int m_fd;
    Kind m_kind;
    std::string m_peerPath;
};
