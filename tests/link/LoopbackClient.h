#pragma once

#include <cstdint>
#include <string>

// The handheld's end of a loopback connection, blocking with bounded waits.
class LoopbackClient {
public:
    // from: the local address to connect from (any 127.x.y.z); receiveBuffer:
    // a small SO_RCVBUF makes the connection fill up quickly (0: default).
    explicit LoopbackClient(std::uint16_t port, const std::string& from = "127.0.0.1",
                            int receiveBuffer = 0);
    ~LoopbackClient();
    LoopbackClient(const LoopbackClient&) = delete;
    LoopbackClient& operator=(const LoopbackClient&) = delete;

    bool Connected() const { return m_fd >= 0; }
    bool Send(const std::string& bytes);
    // Waits up to timeoutMs for count bytes (fewer when the wait ends or the
    // connection ends first).
    std::string Receive(std::size_t count, int timeoutMs = 2000);
    // True once the other side has closed (end of stream or reset), within timeoutMs.
    bool ClosedByPeer(int timeoutMs = 2000);
    // TCP segments with data that have arrived so far.
    unsigned DataSegmentsIn() const;
    // Closes with a reset instead of an orderly close.
    void Reset();
    void Close();

private:
    int m_fd = -1;
};
