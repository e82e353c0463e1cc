#pragma once

#include <cstdint>
#include <memory>

#include "link/CLinkSocket.h"

class INetLinkOwner;

// The listening socket of the network link; it owns the one data connection.
class CListenSocket {
  public:
    explicit CListenSocket(INetLinkOwner* pOwner);
    // Closes the data connection first, then the listening socket.
    ~CListenSocket();
    CListenSocket(const CListenSocket&) = delete;
    CListenSocket& operator=(const CListenSocket&) = delete;

    // IPv4 on every local address at port, listening with a backlog of 5.
    bool Create(std::uint16_t port);
    // A connection is waiting: the newest one replaces the current one.
    void OnAccept();
    // Closes and destroys the current data connection, if any.
    void CloseClient();

    CLinkSocket* Client() const { return m_pClient.get(); }

  private:
    std::unique_ptr<CLinkSocket> m_pClient;
    INetLinkOwner* m_pOwner;
    int m_fd = -1;
};
