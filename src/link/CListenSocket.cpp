#include "link/CListenSocket.h"

CListenSocket::CListenSocket(INetLinkOwner* pOwner) : m_pOwner(pOwner) {}

CListenSocket::~CListenSocket() {
    CloseClient();
}

bool CListenSocket::Create(std::uint16_t) {
    return false;
}

void CListenSocket::OnAccept() {}

void CListenSocket::CloseClient() {
    m_pClient.reset();
}
