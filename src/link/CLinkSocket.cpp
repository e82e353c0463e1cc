#include "link/CLinkSocket.h"

CLinkSocket::CLinkSocket(INetLinkOwner* pOwner) : m_pOwner(pOwner) {}

CLinkSocket::~CLinkSocket() = default;

void CLinkSocket::OpenStreams() {}

void CLinkSocket::OnReceive() {}

bool CLinkSocket::Write(const std::uint8_t*, std::size_t) {
    return true;
}

void CLinkSocket::CloseOutput() {}

void CLinkSocket::Close() {}
