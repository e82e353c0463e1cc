#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "link/LinkBuffer.h"
#include "ui/EventLoop.h"

class INetLinkOwner;
class SocketReaper;

// One accepted data connection. The listening socket accepts into it and
// owns it; its handlers run on the owner's event loop.
class CLinkSocket {
public:
    // A waiting write gives up after 20 ms a byte, but never sooner than
    // kMinWriteWaitMs nor later than kMaxWriteWaitMs: a handheld that stops
    // reading must not hold the program.
    static constexpr int kWriteMsPerByte = 20;
    static constexpr int kMinWriteWaitMs = 2000;
    static constexpr int kMaxWriteWaitMs = 5000;

    explicit CLinkSocket(INetLinkOwner* pOwner);
    // A connection of a listening socket, sharing its deferred deletion.
    CLinkSocket(INetLinkOwner* pOwner, std::shared_ptr<SocketReaper> reaper);
    // Releases the output, then the input, then closes the socket.
    ~CLinkSocket();
    CLinkSocket(const CLinkSocket&) = delete;
    CLinkSocket& operator=(const CLinkSocket&) = delete;

    // Takes over a connected, non-blocking descriptor.
    void Attach(int fd);
    // The peer's IPv4 address in host byte order.
    std::uint32_t PeerAddress() const { return m_peer; }

    // Creates the input and output buffers and starts watching for bytes.
    void OpenStreams();
    // One batch: at most one receive, its bytes handed on one by one.
    void OnReceive();
    // Sends every byte before it returns (the event loop keeps running while
    // it waits). False when a send failed; LastError() tells why.
    bool Write(const std::uint8_t* bytes, std::size_t count);
    // Releases the output; later writes send nothing and return true.
    void CloseOutput();
    // Closes the socket; the object stays.
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    bool HasOutput() const { return m_pOut != nullptr; }
    int LastError() const { return m_lastError; }

private:
    enum class Flushed { Sent, Failed, Gone };

    Flushed Flush(std::int64_t deadline);
    // False when the wait ran out or the output went away meanwhile.
    bool WaitWritable(int timeoutMs);
    void StopReading();
    ui::EventLoop& Loop() const;

    INetLinkOwner* m_pOwner;
    std::shared_ptr<SocketReaper> m_reaper;
    int m_fd = -1;
    std::uint32_t m_peer = 0;
    std::unique_ptr<LinkBuffer> m_pIn;
    std::unique_ptr<LinkBuffer> m_pOut;
    std::optional<ui::EventLoop::WatchId> m_readWatch;
    int m_lastError = 0;
};
