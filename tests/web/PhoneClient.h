#pragma once

#include <wslay/wslay.h>

#include <cstdint>
#include <deque>
#include <string>

// The phone page's side of the web link for tests, over a loopback socket:
// the upgrade to /link, then whole WebSocket messages on libwslay, read
// without waiting so that the test runs the program's loop in between.
class PhoneClient {
public:
    struct Message {
        bool text;
        std::string bytes;
    };

    // receiveBuffer: the socket's receive buffer in bytes (0: the system's),
    // small for a phone that reads slowly.
    explicit PhoneClient(std::uint16_t port, int receiveBuffer = 0);
    ~PhoneClient();
    PhoneClient(const PhoneClient&) = delete;
    PhoneClient& operator=(const PhoneClient&) = delete;

    void SendText(const std::string& text);
    void SendBinary(const std::string& bytes);
    // Takes what has come, without waiting: the upgrade's answer, then
    // messages.
    void Read();
    bool Upgraded() const { return m_upgraded; }
    // The server closed, or the stream broke.
    bool Closed() const { return m_closed; }
    int Descriptor() const { return m_fd; }
    // Reading stops until Resume: the other side's output waits.
    void Pause() { m_paused = true; }
    void Resume() { m_paused = false; }

    std::deque<Message> messages;

private:
    static ssize_t Receive(wslay_event_context_ptr ctx, std::uint8_t* buffer, std::size_t length,
                           int flags, void* self);
    static ssize_t Send(wslay_event_context_ptr ctx, const std::uint8_t* data, std::size_t length,
                        int flags, void* self);
    static int Mask(wslay_event_context_ptr ctx, std::uint8_t* buffer, std::size_t length,
                    void* self);
    static void OnMessage(wslay_event_context_ptr ctx, const wslay_event_on_msg_recv_arg* arg,
                          void* self);
    void Queue(std::uint8_t opcode, const std::string& bytes);

    int m_fd = -1;
    wslay_event_context_ptr m_ctx = nullptr;
    std::string m_answer;  // of the upgrade, and what came after it
    bool m_upgraded = false;
    bool m_closed = false;
    bool m_paused = false;
};
