#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "link/CLinkSocket.h"
#include "link/PeerPolicy.h"
#include "ui/EventLoop.h"

class INetLinkOwner;
template <class Connection>
class Reaper;

// The listening socket of the network link; it owns the one data connection.
// A connection from a peer that is not yet allowed is held, unread, until
// the user answers whether it may connect.
class CListenSocket {
public:
    explicit CListenSocket(INetLinkOwner* pOwner);
    // Closes the data connection first, then the listening socket.
    ~CListenSocket();
    CListenSocket(const CListenSocket&) = delete;
    CListenSocket& operator=(const CListenSocket&) = delete;

    // An IPv4 stream socket bound to every local address at port (0: any
    // free port, see LocalPort()).
    bool Create(std::uint16_t port);
    // Starts listening and watching for connections.
    bool Listen(int backlog = 5);
    // A connection is waiting: the newest one replaces the current one.
    void OnAccept();
    // Closes and destroys the current data connection, if any. A connection
    // whose handler is still running is destroyed once that has returned.
    void CloseClient();

    // The current data connection; null also once it has closed (the
    // handheld's end of stream, or a handheld that did not read).
    CLinkSocket* Client() const {
        return m_pClient && m_pClient->IsOpen() ? m_pClient.get() : nullptr;
    }
    std::uint16_t LocalPort() const;
    // errno of the Create or Listen that failed.
    int LastError() const { return m_lastError; }
    PeerPolicy& Peers() { return m_peers; }

private:
    bool Accept(CLinkSocket& socket);

    std::unique_ptr<CLinkSocket> m_pClient;
    INetLinkOwner* m_pOwner;
    std::shared_ptr<Reaper<CLinkSocket>> m_reaper;
    PeerPolicy m_peers;
    int m_fd = -1;
    int m_lastError = 0;
    std::optional<ui::EventLoop::WatchId> m_acceptWatch;
    bool m_bQuestionOpen = false;
    std::uint64_t m_nAccepted = 0;
};
