#pragma once

#include <wslay/wslay.h>

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <vector>

// The server's side of one WebSocket, on libwslay, with no I/O of its own:
// the connection feeds it the bytes it receives, and it hands the bytes to
// send to Output. Whole messages come out of Feed; a message longer than
// kMaxMessage is answered with close code 1009 by the library.
class WebSocketSession {
public:
    static constexpr std::size_t kMaxMessage = 4 * 1024;

    struct Message {
        bool text;
        std::vector<std::uint8_t> bytes;
    };
    // Takes the bytes on their way out; false when they cannot go.
    using Output = std::function<bool(const std::uint8_t*, std::size_t)>;

    explicit WebSocketSession(Output output);
    ~WebSocketSession();
    WebSocketSession(const WebSocketSession&) = delete;
    WebSocketSession& operator=(const WebSocketSession&) = delete;

    // The bytes received; answers (pongs, the close reply) go out at once.
    // False once the session has failed (a protocol error or an output that
    // failed): the connection is to be closed.
    bool Feed(const std::uint8_t* bytes, std::size_t count);
    // Whole data messages received so far, oldest first.
    std::deque<Message>& Messages() { return m_messages; }
    // A pong (or any frame) came since the last call.
    bool TakeHeard();

    bool SendText(const std::string& text);
    bool SendBinary(const std::uint8_t* bytes, std::size_t count);
    bool Ping();
    bool Close(std::uint16_t code);

    // The peer has sent its close, or the session has sent one.
    bool CloseReceived() const;
    bool CloseSent() const;
    bool Failed() const { return m_failed; }

private:
    static ssize_t Receive(wslay_event_context_ptr ctx, std::uint8_t* buffer, std::size_t length,
                           int flags, void* self);
    static ssize_t Send(wslay_event_context_ptr ctx, const std::uint8_t* data, std::size_t length,
                        int flags, void* self);
    static void OnMessage(wslay_event_context_ptr ctx, const wslay_event_on_msg_recv_arg* arg,
                          void* self);
    static void OnFrameStart(wslay_event_context_ptr ctx,
                             const wslay_event_on_frame_recv_start_arg* arg, void* self);
    bool Queue(std::uint8_t opcode, const std::uint8_t* bytes, std::size_t count);
    bool Flush();

    Output m_output;
    wslay_event_context_ptr m_ctx = nullptr;
    const std::uint8_t* m_in = nullptr;
    std::size_t m_inLeft = 0;
    std::deque<Message> m_messages;
    bool m_heard = false;
    bool m_failed = false;
};
