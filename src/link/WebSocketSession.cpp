/*
 * Drives a wslay server context over memory buffers. Feed lends the received bytes to Receive
 * through m_in and m_inLeft for one wslay_event_recv call, and finished data messages collect in
 * m_messages. Outgoing frames, queued by the senders or by the library as replies, leave through
 * Flush and Send to the output. The first failed receive or send sets m_failed for good, and from
 * then on nothing more is fed or queued.
 */
#include "link/WebSocketSession.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

WebSocketSession& Self(void* self) {
    return *static_cast<WebSocketSession*>(self);
}

}  // namespace

WebSocketSession::WebSocketSession(Output output) : m_output(std::move(output)) {
    wslay_event_callbacks callbacks{};
    callbacks.recv_callback = &Receive;
    callbacks.send_callback = &Send;
    callbacks.on_frame_recv_start_callback = &OnFrameStart;
    callbacks.on_msg_recv_callback = &OnMessage;
    // The context keeps this for the callbacks, so the session must stay at one address for its
    // whole life.
    if (wslay_event_context_server_init(&m_ctx, &callbacks, this) != 0) {
        throw std::bad_alloc();
    }
    wslay_event_config_set_max_recv_msg_length(m_ctx, kMaxMessage);
}

WebSocketSession::~WebSocketSession() {
    wslay_event_context_free(m_ctx);
}

ssize_t WebSocketSession::Receive(wslay_event_context_ptr ctx, std::uint8_t* buffer,
                                  std::size_t length, int, void* self) {
    WebSocketSession& session = Self(self);
    if (session.m_inLeft == 0) {
        // Would-block tells the library that the input is used up for now, not that it failed; a
        // frame cut in half is completed by a later Feed.
        wslay_event_set_error(ctx, WSLAY_ERR_WOULDBLOCK);
        return -1;
    }
    const std::size_t n = std::min(length, session.m_inLeft);
    std::memcpy(buffer, session.m_in, n);
    session.m_in += n;
    session.m_inLeft -= n;
    return static_cast<ssize_t>(n);
}

ssize_t WebSocketSession::Send(wslay_event_context_ptr ctx, const std::uint8_t* data,
                               std::size_t length, int, void* self) {
    // The output takes the whole block or fails, so a partial write is never reported to the
    // library.
    if (!Self(self).m_output(data, length)) {
        wslay_event_set_error(ctx, WSLAY_ERR_CALLBACK_FAILURE);
        return -1;
    }
    return static_cast<ssize_t>(length);
}

void WebSocketSession::OnFrameStart(wslay_event_context_ptr,
                                    const wslay_event_on_frame_recv_start_arg*, void* self) {
    // Set when a frame begins, so a pong or one fragment of a longer message already counts.
    Self(self).m_heard = true;
}

void WebSocketSession::OnMessage(wslay_event_context_ptr, const wslay_event_on_msg_recv_arg* arg,
                                 void* self) {
    // Control frames arrive here as well and are left to the library. The payload is copied
    // because it belongs to the library and is valid only during the callback.
    if (arg->opcode == WSLAY_TEXT_FRAME || arg->opcode == WSLAY_BINARY_FRAME) {
        Self(self).m_messages.push_back(
            {arg->opcode == WSLAY_TEXT_FRAME,
             std::vector<std::uint8_t>(arg->msg, arg->msg + arg->msg_length)});
    }
}

bool WebSocketSession::Feed(const std::uint8_t* bytes, std::size_t count) {
    if (m_failed) {
        return false;
    }
    m_in = bytes;
    m_inLeft = count;
    if (wslay_event_recv(m_ctx) != 0) {
        m_failed = true;
    }
    // The bytes belong to the caller, so the pointer must not outlive this call.
    m_in = nullptr;
    m_inLeft = 0;
    // Sends the pongs and close replies that reading has queued; after a failed receive Flush
    // sends nothing.
    return Flush() && !m_failed;
}

bool WebSocketSession::TakeHeard() {
    const bool heard = m_heard;
    m_heard = false;
    return heard;
}

bool WebSocketSession::Flush() {
    if (!m_failed && wslay_event_want_write(m_ctx) != 0 && wslay_event_send(m_ctx) != 0) {
        m_failed = true;
    }
    return !m_failed;
}

bool WebSocketSession::Queue(std::uint8_t opcode, const std::uint8_t* bytes, std::size_t count) {
    // No message may follow a close frame.
    if (m_failed || CloseSent()) {
        return false;
    }
    const wslay_event_msg message{opcode, bytes, count};
    if (wslay_event_queue_msg(m_ctx, &message) != 0) {
        return false;
    }
    return Flush();
}

bool WebSocketSession::SendText(const std::string& text) {
    return Queue(WSLAY_TEXT_FRAME, reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

bool WebSocketSession::SendBinary(const std::uint8_t* bytes, std::size_t count) {
    return Queue(WSLAY_BINARY_FRAME, bytes, count);
}

bool WebSocketSession::Ping() {
    return Queue(WSLAY_PING, nullptr, 0);
}

bool WebSocketSession::Close(std::uint16_t code) {
    if (m_failed || CloseSent()) {
        return false;
    }
    // Sends the code without a reason text. The peer's own close arrives through a later Feed and
    // shows in CloseReceived.
    if (wslay_event_queue_close(m_ctx, code, nullptr, 0) != 0) {
        return false;
    }
    return Flush();
}

bool WebSocketSession::CloseReceived() const {
    return wslay_event_get_close_received(m_ctx) != 0;
}

bool WebSocketSession::CloseSent() const {
    return wslay_event_get_close_sent(m_ctx) != 0;
}
