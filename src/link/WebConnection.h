#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "link/HttpRequestParser.h"
#include "link/LinkOutput.h"
#include "link/LinkTimer.h"
#include "link/WebSocketSession.h"
#include "ui/EventLoop.h"

class WebLink;
template <class Connection>
class Reaper;

// One connection of the web link: an HTTP request, answered and closed, or
// a WebSocket that must authenticate with its first message and, once
// admitted, carries handheld bytes in and frames out. Its handlers run on
// the link's event loop; it is destroyed through the link's reaper.
class WebConnection {
public:
    enum class State { Request, Draining, Authenticating, Asking, Admitted, Closed };

    // The request must be complete, and the first message come, in this time.
    static constexpr int kRequestMs = 5000;
    static constexpr int kAuthenticateMs = 5000;
    static constexpr int kPingMs = 10000;
    static constexpr int kPongMs = 30000;
    static constexpr std::size_t kReceiveSlice = 4096;
    // A slide preview is large, and its size says nothing of how slowly the
    // phone reads: it has this long to go out, less than the pong bound so
    // that a ping queued behind it is answered in time.
    static constexpr int kPreviewMs = 20000;
    // The previews that wait for their turn: the slide shown, the next one.
    static constexpr std::size_t kPreviewSlots = 2;

    WebConnection(WebLink& link, std::shared_ptr<Reaper<WebConnection>> reaper, int fd,
                  std::uint32_t peer);
    ~WebConnection();
    WebConnection(const WebConnection&) = delete;
    WebConnection& operator=(const WebConnection&) = delete;

    std::uint32_t PeerAddress() const { return m_peer; }
    State GetState() const { return m_state; }
    bool IsOpen() const { return m_fd >= 0; }
    bool Waiting() const { return IsOpen() && m_state != State::Admitted; }
    std::uint64_t Number() const { return m_number; }
    bool HasOutput() const { return m_pOut != nullptr; }
    int LastError() const { return m_lastError; }
    // The peer has closed or reset the connection.
    bool PeerGone() const;

    // Frames to the phone: bytes gather while more follows, then go as one
    // binary message. False when they could not go (see CLinkSocket::Write);
    // a phone that does not read is closed and has left.
    bool Write(const std::uint8_t* bytes, std::size_t count, bool more);
    // A JSON control message to the page.
    bool SendControl(const std::string& json);
    // A preview (a JSON text message) for the slot: it goes once everything
    // before it has gone out, so that frames go first, and replaces the one
    // waiting in that slot, so that a slow phone gets the newest only.
    void SendPreview(std::size_t slot, std::string json);
    // The side door: a preview waits in the slot.
    bool PreviewWaiting(std::size_t slot) const { return !m_previews[slot].empty(); }

    void Ask();
    void Admit(std::uint64_t number, const std::string& token);
    void Refuse(const std::string& reason);
    // Sends the close code (when a WebSocket is open) and closes; the link
    // lets go of the object.
    void Close(std::uint16_t code);
    // Closes the descriptor and stops every handler; the object stays.
    void Shut();

private:
    void OnReadable();
    // The WebSocket's bytes: messages handled, and a closed or failed
    // session ends the connection.
    void Receive(const std::uint8_t* bytes, std::size_t count);
    void OnRequest(const std::uint8_t* rest, std::size_t count);
    void Respond(const std::string& response);
    void OnMessages();
    void OnDeadline();
    void OnPing();
    void OnOutputFailed(int error);
    bool EndOutput(int error);
    // The peer went without a word: a phone that was the handheld has left.
    void Gone();
    bool Emit(const std::uint8_t* bytes, std::size_t count);
    bool EndWrite();
    // The waiting previews, the slide shown first, while nothing else waits.
    void PumpPreviews();
    ui::EventLoop& Loop() const;

    WebLink& m_link;
    std::shared_ptr<Reaper<WebConnection>> m_reaper;
    int m_fd;
    std::uint32_t m_peer;
    State m_state = State::Request;
    std::uint64_t m_number = 0;
    HttpRequestParser m_parser;
    std::unique_ptr<WebSocketSession> m_pSession;
    std::unique_ptr<LinkOutput> m_pOut;
    std::optional<ui::EventLoop::WatchId> m_readWatch;
    LinkTimer m_deadline;
    LinkTimer m_ping;
    std::int64_t m_lastHeardMs = 0;
    std::vector<std::uint8_t> m_frames;
    std::array<std::string, kPreviewSlots> m_previews;
    int m_lastError = 0;
};
