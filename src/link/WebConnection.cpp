/*
 * Carries one accepted socket from its HTTP request through WebSocket authentication to an
 * admitted phone, with m_state deciding what incoming bytes mean. Bytes from OnReadable go to
 * m_parser while the state is Request and later to m_pSession, whose messages OnMessages hands to
 * the link. Outgoing bytes pass through m_pOut: session frames reach it by Emit, and EndWrite ends
 * the batch. Calls into the link can close this connection or take down the link itself, so
 * handlers hold a reaper scope and look at IsOpen, m_pOut or OwnerAlive again before going on.
 */
#include "link/WebConnection.h"

#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>

#include "link/CLinkSocket.h"
#include "link/Reaper.h"
#include "link/WebLink.h"
#include "link/WebResponse.h"

namespace {

// Json("refused", "reason", "busy") gives {"type":"refused","reason":"busy"}; without a key only
// the type is written.
std::string Json(const std::string& type, const std::string& key = {},
                 const std::string& value = {}) {
    // The values are base64url tokens and fixed words: nothing to escape.
    std::string json = "{\"type\":\"" + type + "\"";
    if (!key.empty()) {
        json += ",\"" + key + "\":\"" + value + "\"";
    }
    return json + "}";
}

}  // namespace

// The request deadline runs from construction, so a peer that connects and stays silent is timed
// too. The callbacks capture this, so the object must stay at one address.
WebConnection::WebConnection(WebLink& link, std::shared_ptr<Reaper<WebConnection>> reaper, int fd,
                             std::uint32_t peer)
    : m_link(link),
      m_reaper(std::move(reaper)),
      m_fd(fd),
      m_peer(peer),
      m_deadline(link.Loop(), [this] { OnDeadline(); }),
      m_ping(link.Loop(), [this] { OnPing(); }) {
    const LinkOutput::Limits limits{CLinkSocket::kMaxWaitingBytes, CLinkSocket::kWriteMsPerByte,
                                    CLinkSocket::kMinWriteWaitMs, CLinkSocket::kMaxWriteWaitMs};
    m_pOut = std::make_unique<LinkOutput>(
        Loop(), m_fd, limits,
        [this](const std::uint8_t* bytes, std::size_t count) -> long {
            // MSG_NOSIGNAL turns a write to a closed peer into an EPIPE result, where SIGPIPE
            // would by default end the program; MSG_DONTWAIT keeps a slow phone from blocking the
            // event loop.
            return ::send(m_fd, bytes, count, MSG_NOSIGNAL | MSG_DONTWAIT);
        },
        [this](int error) { OnOutputFailed(error); });
    // PumpPreviews stops as soon as bytes wait in the output, so a preview left in its slot needs
    // this call to move on.
    m_pOut->OnDrained([this] {
        Reaper<WebConnection>::Scope scope(m_reaper);
        PumpPreviews();
    });
    m_readWatch = Loop().Watch(m_fd, ui::EventLoop::Io::Read, [this] { OnReadable(); });
    m_deadline.Start(kRequestMs);
}

WebConnection::~WebConnection() {
    Shut();
}

ui::EventLoop& WebConnection::Loop() const {
    return m_link.Loop();
}

// The zero timeout makes this a mere look. POLLRDHUP has to be asked for, while the other three
// flags are reported unasked. A descriptor already closed here counts as gone.
bool WebConnection::PeerGone() const {
    pollfd state{m_fd, POLLRDHUP, 0};
    return m_fd < 0 || (::poll(&state, 1, 0) == 1 &&
                        (state.revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) != 0);
}

// The watch and the output go before the descriptor, since the kernel may give its number to a new
// socket right after close. m_pSession stays: OnMessages may be further up the stack with a
// reference to its message queue.
void WebConnection::Shut() {
    m_deadline.Stop();
    m_ping.Stop();
    if (m_readWatch) {
        Loop().Unwatch(*m_readWatch);
        m_readWatch.reset();
    }
    m_pOut.reset();
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    m_state = State::Closed;
}

// The close frame must be written before Shut, which drops the output. A repeated call ends at the
// IsOpen check, because Shut sets m_fd to -1.
void WebConnection::Close(std::uint16_t code) {
    Reaper<WebConnection>::Scope scope(m_reaper);
    if (!IsOpen()) {
        return;
    }
    if (m_pSession && m_pOut) {
        // Best effort: what the socket takes now is all the close gets.
        m_pSession->Close(code);
        EndWrite();
    }
    Shut();
    // Once the link's destructor has marked the owner gone, m_link must not be touched.
    if (m_reaper->OwnerAlive()) {
        m_link.Closed(*this);
    }
}

void WebConnection::Gone() {
    // Close ends with the state at Closed, so whether the phone was admitted has to be read first.
    const bool admitted = m_state == State::Admitted;
    Close(1000);
    if (admitted && m_reaper->OwnerAlive()) {
        m_link.OnPhoneLeft(*this);
    }
}

void WebConnection::OnReadable() {
    Reaper<WebConnection>::Scope scope(m_reaper);
    if (!IsOpen()) {
        return;
    }
    std::uint8_t buffer[kReceiveSlice];
    const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
    // The peer has ended its stream, which counts as leaving even without a close frame.
    if (n == 0) {
        Gone();
        return;
    }
    if (n < 0) {
        // Nothing was read, but the socket still works: the next readiness event tries again.
        if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR) {
            return;
        }
        m_lastError = errno;
        // A read error goes its own way: no close frame is tried, and the link hears
        // OnPhoneReadError in place of OnPhoneLeft.
        if (m_state == State::Admitted) {
            Shut();
            m_link.Closed(*this);
            m_link.OnPhoneReadError(*this, m_lastError);
        } else {
            Close(1000);
        }
        return;
    }
    const std::size_t count = static_cast<std::size_t>(n);
    if (m_state == State::Request) {
        // Consumed counts over all receives, so the difference is this buffer's share: with 300
        // bytes taken before and a request of 500, a receive of 260 uses 200 and leaves 60 as
        // frames.
        const std::size_t before = m_parser.Consumed();
        const auto status = m_parser.Feed(reinterpret_cast<const char*>(buffer), count);
        if (status == HttpRequestParser::Status::Complete) {
            // Bytes after the request in the same receive are the first frames.
            const std::size_t used = m_parser.Consumed() - before;
            OnRequest(buffer + used, count - used);
        } else if (status == HttpRequestParser::Status::TooLarge) {
            Respond(WebResponse::Refusal(431));
        } else if (status == HttpRequestParser::Status::Bad) {
            Respond(WebResponse::Refusal(400));
        }
        return;
    }
    // While an answer drains, input is read and dropped; the reading still shows when the peer
    // closes.
    if (m_state != State::Draining) {
        Receive(buffer, count);
    }
}

// The result of Feed is judged last, so that messages completed before a bad frame can still be
// handled once the phone is admitted. EndWrite sends what the session wrote during Feed; when it
// fails, it has already ended the connection.
void WebConnection::Receive(const std::uint8_t* bytes, std::size_t count) {
    if (!m_pSession || count == 0) {
        return;
    }
    const bool ok = m_pSession->Feed(bytes, count);
    if (m_pSession->TakeHeard()) {
        m_lastHeardMs = Loop().NowMs();
    }
    if (!IsOpen() || !EndWrite()) {
        return;
    }
    OnMessages();
    if (!IsOpen()) {
        return;
    }
    if (!ok || m_pSession->CloseReceived() || m_pSession->CloseSent()) {
        Gone();
    }
}

void WebConnection::OnRequest(const std::uint8_t* rest, std::size_t count) {
    bool upgrade = false;
    const std::string response = m_link.Answer(m_parser.Request(), upgrade);
    if (!upgrade) {
        Respond(response);
        return;
    }
    if (!m_pOut->Write(reinterpret_cast<const std::uint8_t*>(response.data()), response.size())) {
        Close(1000);
        return;
    }
    // The handshake answer is in the output before the session exists, so no frame can overtake
    // it. The deadline starts anew: the first message has 5000 ms from here, however long the
    // request took.
    m_state = State::Authenticating;
    m_deadline.Start(kAuthenticateMs);
    m_lastHeardMs = Loop().NowMs();
    m_pSession = std::make_unique<WebSocketSession>(
        [this](const std::uint8_t* bytes, std::size_t n) { return Emit(bytes, n); });
    Receive(rest, count);
}

// Draining is set first, so that OnDeadline closes the connection and does not answer a second
// time with 408.
void WebConnection::Respond(const std::string& response) {
    m_state = State::Draining;
    m_pOut->Write(reinterpret_cast<const std::uint8_t*>(response.data()), response.size());
    if (m_pOut && m_pOut->Waiting() == 0) {
        Close(1000);
        return;
    }
    // What waits goes out within LinkOutput's own time bound, or fails.
    m_deadline.Start(CLinkSocket::kMaxWriteWaitMs);
}

void WebConnection::OnMessages() {
    auto& messages = m_pSession->Messages();
    while (!messages.empty() && IsOpen() && m_reaper->OwnerAlive()) {
        // The message leaves the queue before it is handled: the link's question can keep the
        // event loop running inside OnFirstMessage, and OnReadable may then enter this method
        // again.
        WebSocketSession::Message message = std::move(messages.front());
        messages.pop_front();
        if (m_state == State::Authenticating) {
            if (m_pSession->Failed() || m_pSession->CloseSent() || m_pSession->CloseReceived()) {
                // The answer came with the session's end: nobody to ask about.
                return;
            }
            // From here the user's answer sets the pace, and that may take longer than
            // kAuthenticateMs.
            m_deadline.Stop();
            if (!message.text) {
                Refuse("wrong");
                return;
            }
            m_link.OnFirstMessage(*this, std::string(message.bytes.begin(), message.bytes.end()));
            continue;
        }
        if (m_state != State::Admitted) {
            continue;  // while the user is asked: ignored
        }
        if (message.text) {
            m_link.OnPhoneText(*this, std::string(message.bytes.begin(), message.bytes.end()));
            continue;
        }
        for (const std::uint8_t byte : message.bytes) {
            // The byte before may have made the owner close the phone or the link.
            if (!IsOpen() || m_state != State::Admitted || !m_reaper->OwnerAlive()) {
                return;
            }
            // Closing first means that the owner handles 'X' with the link's Client() already
            // null. Of the bytes a, X, b, the a is passed on, the connection closes, X is passed
            // on and b is dropped.
            if (byte == 'X') {
                // The rest of the message goes with the connection.
                Close(1000);
                if (m_reaper->OwnerAlive()) {
                    m_link.OnPhoneByte(*this, byte);
                }
                return;
            }
            m_link.OnPhoneByte(*this, byte);
        }
    }
}

void WebConnection::OnDeadline() {
    Reaper<WebConnection>::Scope scope(m_reaper);
    // A request not complete in time, a first message that did not come, or
    // an answer the peer did not take.
    if (m_state == State::Request) {
        Respond(WebResponse::Refusal(408));
    } else if (m_state != State::Asking && m_state != State::Admitted) {
        // The code reaches a peer that is still authenticating; after a plain HTTP answer there is
        // no session to send it.
        Close(4003);
    }
}

void WebConnection::OnPing() {
    Reaper<WebConnection>::Scope scope(m_reaper);
    if (m_state != State::Admitted) {
        return;
    }
    // Silence is noticed on a ping tick, every 10000 ms. A phone last heard 1000 ms after
    // admission has been silent for 29000 ms at the third tick and is dropped at the fourth, after
    // 39000 ms.
    if (Loop().NowMs() - m_lastHeardMs >= kPongMs) {
        Gone();
        return;
    }
    m_pSession->Ping();
    if (!EndWrite()) {
        return;
    }
    m_ping.Start(kPingMs);
}

bool WebConnection::Emit(const std::uint8_t* bytes, std::size_t count) {
    return m_pOut != nullptr && m_pOut->Write(bytes, count, true);
}

// The empty write ends the batch that Emit left open and shows whether the output failed. An
// admitted phone then goes through EndOutput, so that the link learns it left.
bool WebConnection::EndWrite() {
    if (!m_pOut) {
        return false;
    }
    if (m_pOut->Write(nullptr, 0, false)) {
        return true;
    }
    if (m_state == State::Admitted) {
        EndOutput(m_pOut->Error());
    } else {
        Close(1000);
    }
    return false;
}

// Returns false in every case, so that a failing writer can return its result directly. The link
// lets go of the connection before it hears that the phone left.
bool WebConnection::EndOutput(int error) {
    m_lastError = error;
    const bool admitted = m_state == State::Admitted;
    Shut();
    if (m_reaper->OwnerAlive()) {
        m_link.Closed(*this);
        if (admitted) {
            m_link.OnPhoneLeft(*this);
        }
    }
    return false;
}

// Beyond what EndOutput does, the owner gets the error number here; a failure inside Write is told
// by its result.
void WebConnection::OnOutputFailed(int error) {
    Reaper<WebConnection>::Scope scope(m_reaper);
    const bool admitted = m_state == State::Admitted;
    EndOutput(error);
    if (admitted && m_reaper->OwnerAlive()) {
        m_link.OnPhoneWriteError(error);
    }
}

bool WebConnection::Write(const std::uint8_t* bytes, std::size_t count, bool more) {
    Reaper<WebConnection>::Scope scope(m_reaper);
    if (!m_pOut || !IsOpen() || m_state != State::Admitted) {
        return true;
    }
    // The gathered part is dropped with the connection, since the message can no longer go out
    // whole.
    if (m_frames.size() + count > CLinkSocket::kMaxWaitingBytes) {
        m_frames.clear();
        return EndOutput(ETIMEDOUT);
    }
    m_frames.insert(m_frames.end(), bytes, bytes + count);
    if (more || m_frames.empty()) {
        return true;
    }
    // Emptied before sending, because PumpPreviews holds back while m_frames has bytes. A
    // moved-from vector has no promised content, hence the clear.
    const std::vector<std::uint8_t> message = std::move(m_frames);
    m_frames.clear();
    if (!m_pSession->SendBinary(message.data(), message.size())) {
        // No output means that Shut has already run on the way, so there is nothing left for
        // EndOutput to end.
        if (!m_pOut) {
            return false;
        }
        return EndOutput(m_pOut->Error() != 0 ? m_pOut->Error() : EPIPE);
    }
    if (!m_pOut) {
        return false;
    }
    if (!m_pOut->Write(nullptr, 0, false)) {
        return EndOutput(m_pOut->Error());
    }
    // The frames are out; what failed after them is the previews' own.
    PumpPreviews();
    return true;
}

void WebConnection::SendPreview(std::size_t slot, std::string json) {
    Reaper<WebConnection>::Scope scope(m_reaper);
    if (slot >= kPreviewSlots || !IsOpen() || m_state != State::Admitted) {
        return;
    }
    m_previews[slot] = std::move(json);
    PumpPreviews();
}

// The conditions are tested again for each slot, because the preview just sent may have left bytes
// waiting. The next one then stays in its slot until OnDrained or a later Write calls again.
void WebConnection::PumpPreviews() {
    for (std::string& preview : m_previews) {
        if (!m_pOut || !m_pSession || !IsOpen() || m_state != State::Admitted ||
            m_pOut->Waiting() > 0 || !m_frames.empty()) {
            return;
        }
        if (preview.empty()) {
            continue;
        }
        const std::string json = std::move(preview);
        preview.clear();
        // The message goes into the output whole, as one write with its own
        // time bound.
        if (!m_pSession->SendText(json)) {
            EndOutput(m_pOut && m_pOut->Error() != 0 ? m_pOut->Error() : EPIPE);
            return;
        }
        if (!m_pOut) {
            return;
        }
        // Set while the preview is still the latest write, so that the longer bound applies to it.
        m_pOut->BoundLastWrite(kPreviewMs);
        if (!EndWrite()) {
            return;
        }
    }
}

// Unlike Write, this does not ask for the Admitted state: Ask and Refuse send through it too.
bool WebConnection::SendControl(const std::string& json) {
    Reaper<WebConnection>::Scope scope(m_reaper);
    if (!m_pSession || !IsOpen()) {
        return false;
    }
    m_pSession->SendText(json);
    return EndWrite();
}

void WebConnection::Ask() {
    m_state = State::Asking;
    m_deadline.Stop();
    SendControl(Json("asking"));
}

void WebConnection::Admit(std::uint64_t number, const std::string& token) {
    m_number = number;
    m_state = State::Admitted;
    m_deadline.Stop();
    // The question may have been up for long. With 40000 ms of silence behind it, the first ping
    // tick would otherwise find 50000 ms and drop a phone just admitted.
    m_lastHeardMs = Loop().NowMs();
    if (SendControl(token.empty() ? Json("admitted") : Json("admitted", "token", token))) {
        m_ping.Start(kPingMs);
    }
}

// Leaving the Authenticating or Asking state first keeps further messages from being taken as an
// answer; the reason goes out before the close frame.
void WebConnection::Refuse(const std::string& reason) {
    Reaper<WebConnection>::Scope scope(m_reaper);
    m_state = State::Draining;
    SendControl(Json("refused", "reason", reason));
    Close(4001);
}
