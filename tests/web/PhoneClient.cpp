/*
 * Plays the client end of a WebSocket over loopback TCP, with libwslay doing the framing. The
 * constructor connects and sends the upgrade request but doesn't wait for the answer. Repeated
 * calls of Read collect and check that answer, then let libwslay pull bytes through Receive and
 * hand finished messages to OnMessage, which stores them. Outgoing messages go through Queue to
 * Send, and nothing there checks for the upgrade, so callers wait for Upgraded first. The
 * callbacks find the object through the pointer given to libwslay, so it must stay at one address.
 */
#include "web/PhoneClient.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

namespace {

PhoneClient& Self(void* self) {
    return *static_cast<PhoneClient*>(self);
}

}  // namespace

PhoneClient::PhoneClient(std::uint16_t port, int receiveBuffer) {
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    // Set before connect, because TCP settles its window scaling during the handshake.
    if (receiveBuffer > 0) {
        ::setsockopt(m_fd, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    }
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (m_fd < 0 || ::connect(m_fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        throw std::runtime_error("no connection to the web link");
    }
    wslay_event_callbacks callbacks{};
    callbacks.recv_callback = &Receive;
    callbacks.send_callback = &Send;
    callbacks.genmask_callback = &Mask;
    callbacks.on_msg_recv_callback = &OnMessage;
    wslay_event_context_client_init(&m_ctx, &callbacks, this);
    const std::string host = "127.0.0.1:" + std::to_string(port);
    const std::string request = "GET /link HTTP/1.1\r\nHost: " + host +
                                "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
                                "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                "Sec-WebSocket-Version: 13\r\nOrigin: http://" +
                                host + "\r\n\r\n";
    if (::send(m_fd, request.data(), request.size(), MSG_NOSIGNAL) !=
        static_cast<ssize_t>(request.size())) {
        throw std::runtime_error("the upgrade could not be sent");
    }
}

PhoneClient::~PhoneClient() {
    wslay_event_context_free(m_ctx);
    ::close(m_fd);
}

ssize_t PhoneClient::Receive(wslay_event_context_ptr ctx, std::uint8_t* buffer, std::size_t length,
                             int, void* self) {
    PhoneClient& client = Self(self);
    // Frames that came in the same receive as the upgrade's answer are older than anything still
    // in the socket, so they go to libwslay first. What doesn't fit into length stays for the next
    // call.
    if (!client.m_answer.empty()) {
        const std::size_t n = std::min(length, client.m_answer.size());
        std::memcpy(buffer, client.m_answer.data(), n);
        client.m_answer.erase(0, n);
        return static_cast<ssize_t>(n);
    }
    const ssize_t n = ::recv(client.m_fd, buffer, length, MSG_DONTWAIT);
    if (n > 0) {
        return n;
    }
    // An empty socket is normal here: WOULDBLOCK makes wslay_event_recv return 0 and the
    // connection goes on. End of stream (n is 0) and other errors take the else branch and close
    // the client.
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
        wslay_event_set_error(ctx, WSLAY_ERR_WOULDBLOCK);
    } else {
        client.m_closed = true;
        wslay_event_set_error(ctx, WSLAY_ERR_CALLBACK_FAILURE);
    }
    return -1;
}

ssize_t PhoneClient::Send(wslay_event_context_ptr ctx, const std::uint8_t* data, std::size_t length,
                          int, void* self) {
    const ssize_t n = ::send(Self(self).m_fd, data, length, MSG_NOSIGNAL);
    if (n < 0) {
        wslay_event_set_error(ctx, WSLAY_ERR_CALLBACK_FAILURE);
    }
    return n;
}

int PhoneClient::Mask(wslay_event_context_ptr, std::uint8_t* buffer, std::size_t length, void*) {
    // The key travels in the frame and the server unmasks with it, so a fixed one works and keeps
    // runs repeatable.
    std::fill(buffer, buffer + length, std::uint8_t{0x5A});
    return 0;
}

void PhoneClient::OnMessage(wslay_event_context_ptr, const wslay_event_on_msg_recv_arg* arg,
                            void* self) {
    if (arg->opcode == WSLAY_TEXT_FRAME || arg->opcode == WSLAY_BINARY_FRAME) {
        Self(self).messages.push_back(
            {arg->opcode == WSLAY_TEXT_FRAME,
             std::string(reinterpret_cast<const char*>(arg->msg), arg->msg_length)});
    } else if (arg->opcode == WSLAY_CONNECTION_CLOSE) {
        Self(self).m_closed = true;
    }
}

void PhoneClient::Read() {
    // While paused, bytes stay in the kernel's receive buffer; once that is full, the server's
    // sends stall.
    if (m_closed || m_paused) {
        return;
    }
    if (!m_upgraded) {
        char buffer[4096];
        const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
        if (n == 0 || (n < 0 && errno != EAGAIN && errno != EWOULDBLOCK)) {
            m_closed = true;
            return;
        }
        if (n > 0) {
            m_answer.append(buffer, static_cast<std::size_t>(n));
        }
        // Searched in all that has been collected, so a blank line split over two receives is
        // still found.
        const std::size_t end = m_answer.find("\r\n\r\n");
        if (end == std::string::npos) {
            return;
        }
        if (m_answer.rfind("HTTP/1.1 101", 0) != 0) {
            m_closed = true;
            return;
        }
        // Only the head and its blank line go; frames behind them stay for Receive, which the call
        // below reaches in this same pass.
        m_answer.erase(0, end + 4);
        m_upgraded = true;
    }
    if (wslay_event_recv(m_ctx) != 0) {
        m_closed = true;
    }
    // Pongs for the server's pings.
    wslay_event_send(m_ctx);
}

void PhoneClient::Queue(std::uint8_t opcode, const std::string& bytes) {
    const wslay_event_msg message{opcode, reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                  bytes.size()};
    wslay_event_queue_msg(m_ctx, &message);
    wslay_event_send(m_ctx);
}

void PhoneClient::SendText(const std::string& text) {
    Queue(WSLAY_TEXT_FRAME, text);
}

void PhoneClient::SendBinary(const std::string& bytes) {
    Queue(WSLAY_BINARY_FRAME, bytes);
}
