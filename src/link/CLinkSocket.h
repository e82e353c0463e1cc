#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>

#include "link/LinkBuffer.h"
#include "link/LinkOutput.h"
#include "ui/EventLoop.h"

class INetLinkOwner;
template <class Connection>
class Reaper;

// One accepted data connection. The listening socket accepts into it and
// owns it; its handlers run on the owner's event loop.
class CLinkSocket {
public:
    // A write that the handheld does not take gives up after 20 ms a byte,
    // but never sooner than kMinWriteWaitMs nor later than kMaxWriteWaitMs;
    // then the connection is closed: a handheld that stops reading must not
    // hold the program, nor its memory.
    static constexpr int kWriteMsPerByte = 20;
    static constexpr int kMinWriteWaitMs = 2000;
    static constexpr int kMaxWriteWaitMs = 5000;
    // Output that waits for the handheld; a write beyond it counts as one
    // the handheld does not take.
    static constexpr std::size_t kMaxWaitingBytes = 256 * 1024;
    // Bytes received and handed on per readiness: a flood is handled in
    // slices, and the event loop runs between them.
    static constexpr std::size_t kReceiveSlice = LinkBuffer::kSize;

    explicit CLinkSocket(INetLinkOwner* pOwner);
    // A connection of a listening socket, sharing its deferred deletion.
    CLinkSocket(INetLinkOwner* pOwner, std::shared_ptr<Reaper<CLinkSocket>> reaper);
    // Releases the output, then the input, then closes the socket.
    ~CLinkSocket();
    CLinkSocket(const CLinkSocket&) = delete;
    CLinkSocket& operator=(const CLinkSocket&) = delete;

    // Takes over a connected, non-blocking descriptor; frames leave at once
    // (no delay for small segments).
    void Attach(int fd);
    // The peer's IPv4 address in host byte order; none when it could not be
    // read or is the unspecified address.
    std::optional<std::uint32_t> PeerAddress() const { return m_peer; }
    // The peer has closed or reset the connection (bytes it sent before may
    // still wait unread).
    bool PeerGone() const;
    // Which connection of its listening socket this is (1 for the first).
    std::uint64_t Number() const { return m_number; }
    void SetNumber(std::uint64_t number) { m_number = number; }

    // Creates the input and output buffers and starts watching for bytes.
    void OpenStreams();
    // One slice: at most one receive of kReceiveSlice bytes, handed on one
    // by one. The end of the stream releases the connection silently.
    void OnReceive();
    // Queues the bytes and, unless more follows (a frame's header), sends
    // everything waiting with one call; never waits. What the socket does
    // not take goes out as it becomes writable. False when the send failed
    // (the output is released), or when the handheld is not reading: the
    // output is released and the connection closed. LastError() tells why.
    // A failure found later, while nothing is written, goes to the owner's
    // ReportNetWriteError.
    bool Write(const std::uint8_t* bytes, std::size_t count, bool more = false);
    // Releases the output; later writes send nothing and return true.
    void CloseOutput();
    // Closes the socket; the object stays.
    void Close();

    bool IsOpen() const { return m_fd >= 0; }
    bool HasOutput() const { return m_pOut != nullptr; }
    std::size_t WaitingBytes() const { return m_pOut ? m_pOut->Waiting() : 0; }
    int LastError() const { return m_lastError; }

private:
    // True when the failure is the handheld's orderly close, which ends
    // the output silently.
    bool EndOutput(int error);
    void OnOutputFailed(int error);
    // The handheld has closed its end (and has not reset it).
    bool PeerHasClosed() const;
    // What a poll that does not wait says of the connection (0: nothing).
    short PeerEvents() const;
    void StopReading();
    ui::EventLoop& Loop() const;

    INetLinkOwner* m_pOwner;
    std::shared_ptr<Reaper<CLinkSocket>> m_reaper;
    int m_fd = -1;
    std::optional<std::uint32_t> m_peer;
    std::uint64_t m_number = 0;
    std::unique_ptr<LinkBuffer> m_pIn;
    std::unique_ptr<LinkOutput> m_pOut;
    std::optional<ui::EventLoop::WatchId> m_readWatch;
    int m_lastError = 0;
};
