#include "link/CListenSocket.h"

#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "link/INetLinkOwner.h"
#include "link/ListenPort.h"
#include "link/Reaper.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"

CListenSocket::CListenSocket(INetLinkOwner* pOwner)
    : m_pOwner(pOwner),
      m_reaper(std::make_shared<Reaper<CLinkSocket>>(&CLinkSocket::Close)),
      m_peers(pOwner->Settings()) {}

CListenSocket::~CListenSocket() {
    CloseClient();
    m_reaper->OwnerGone();
    if (m_acceptWatch) {
        m_pOwner->LinkDesktop().Loop().Unwatch(*m_acceptWatch);
    }
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

bool CListenSocket::Create(std::uint16_t port) {
    m_fd = ListenPort::Bind(port, m_lastError);
    return m_fd >= 0;
}

bool CListenSocket::Listen(int backlog) {
    if (m_fd < 0 || ::listen(m_fd, backlog) != 0) {
        m_lastError = m_fd < 0 ? EBADF : errno;
        return false;
    }
    if (!m_acceptWatch) {
        m_acceptWatch = m_pOwner->LinkDesktop().Loop().Watch(m_fd, ui::EventLoop::Io::Read,
                                                             [this] { OnAccept(); });
    }
    return true;
}

std::uint16_t CListenSocket::LocalPort() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

bool CListenSocket::Accept(CLinkSocket& socket) {
    const int fd = ::accept4(m_fd, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
    if (fd < 0) {
        return false;
    }
    socket.Attach(fd);
    return true;
}

void CListenSocket::OnAccept() {
    const std::shared_ptr<Reaper<CLinkSocket>> reaper = m_reaper;
    Reaper<CLinkSocket>::Scope scope(reaper);
    auto pSocket = std::make_unique<CLinkSocket>(m_pOwner, reaper);
    if (!Accept(*pSocket)) {
        return;  // the new object goes; the current connection stays
    }
    // Only an address that was read is asked about or allowed; a connection
    // without one is closed at once.
    const std::optional<std::uint32_t> peerAddress = pSocket->PeerAddress();
    if (!peerAddress) {
        return;
    }
    const std::uint32_t peer = *peerAddress;
    if (!m_peers.IsAllowed(peer)) {
        if (m_bQuestionOpen) {
            return;  // one question at a time: this one is closed at once
        }
        // The held connection is neither watched nor answered meanwhile.
        m_bQuestionOpen = true;
        ui::Host& host = m_pOwner->LinkDesktop().GetHost();
        const bool allowed = host.AskYesNo(&m_pOwner->MainWindow(), PeerPolicy::QuestionText(peer));
        if (!reaper->OwnerAlive()) {
            return;  // the link was closed while the question was up
        }
        m_bQuestionOpen = false;
        // A Yes for a peer that left meanwhile must not evict the handheld.
        if (!allowed || pSocket->PeerGone()) {
            return;
        }
        m_peers.Allow(peer);
    }
    CloseClient();
    pSocket->SetNumber(++m_nAccepted);
    pSocket->OpenStreams();
    m_pClient = std::move(pSocket);
    m_pOwner->OnHandheldArrived(peer);
}

void CListenSocket::CloseClient() {
    m_reaper->Release(std::move(m_pClient));
}
