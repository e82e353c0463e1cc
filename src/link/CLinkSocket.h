#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class INetLinkOwner;

// One accepted data connection. The listening socket accepts into it and
// owns it.
class CLinkSocket {
  public:
    explicit CLinkSocket(INetLinkOwner* pOwner);
    ~CLinkSocket();
    CLinkSocket(const CLinkSocket&) = delete;
    CLinkSocket& operator=(const CLinkSocket&) = delete;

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

    int LastError() const { return m_lastError; }

  private:
    INetLinkOwner* m_pOwner;
    int m_fd = -1;
    int m_lastError = 0;
};
