/*
 * Listens for phones, answers their HTTP requests and lets one authenticated phone at a time act
 * as the handheld. OnAccept makes the connections, which call back with a request (Answer), a
 * first message (OnFirstMessage) and, once admitted, bytes and texts. A right secret or code leads
 * through Ask to a question for the user and a new token, while a known token goes straight to
 * Admit. m_pAdmitted and m_pPreviewPhone point at connections that m_connections owns, so Closed
 * clears them before it gives a connection to the reaper. Calls to the owner may destroy the link.
 */
#include "link/WebLink.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <nlohmann/json.hpp>

#include "link/INetLinkOwner.h"
#include "link/ListenPort.h"
#include "link/LocalAddress.h"
#include "link/PeerPolicy.h"
#include "link/Reaper.h"
#include "link/WebConnection.h"
#include "link/WebCrypto.h"
#include "link/WebResponse.h"
#include "resources/WebFiles.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"

WebLink::WebLink(INetLinkOwner* pOwner)
    : m_pOwner(pOwner),
      m_reaper(std::make_shared<Reaper<WebConnection>>(&WebConnection::Shut)),
      m_pairing(pOwner->Settings()) {}

// The order matters: the admitted phone is closed while the owner still counts as alive, so it
// gets its code and leaves through Closed. After OwnerGone the connections no longer call back,
// and m_connections cannot change under the loop.
WebLink::~WebLink() {
    Reaper<WebConnection>::Scope scope(m_reaper);
    StopPreviews();
    if (m_pAdmitted != nullptr && m_pAdmitted->IsOpen()) {
        m_pAdmitted->Close(1001);
    }
    m_reaper->OwnerGone();
    for (auto& connection : m_connections) {
        m_reaper->Release(std::move(connection));
    }
    m_connections.clear();
    if (m_acceptWatch) {
        Loop().Unwatch(*m_acceptWatch);
    }
    if (m_fd >= 0) {
        ::close(m_fd);
    }
}

ui::EventLoop& WebLink::Loop() const {
    return m_pOwner->LinkDesktop().Loop();
}

bool WebLink::Open(std::uint16_t port) {
    m_fd = ListenPort::Bind(port, m_lastError);
    if (m_fd < 0) {
        return false;
    }
    if (::listen(m_fd, 64) != 0) {
        // Saved before close, which may set errno itself.
        m_lastError = errno;
        ::close(m_fd);
        m_fd = -1;
        return false;
    }
    m_phoneAddress = LocalAddress::ForPhones();
    // LocalPort asks the socket, so the policy can only be made once the bind has succeeded.
    m_policy.emplace(LocalPort(), LocalAddress::Addresses(LocalAddress::ReadInterfaces()));
    m_pairing.NewPair(Loop().NowMs());
    // Watched last, because a request that comes in needs m_policy, which Answer uses without a
    // check.
    m_acceptWatch = Loop().Watch(m_fd, ui::EventLoop::Io::Read, [this] { OnAccept(); });
    return true;
}

std::uint16_t WebLink::LocalPort() const {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    if (m_fd < 0 || ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
        return 0;
    }
    return ntohs(address.sin_port);
}

std::string WebLink::PageAddress() const {
    return "http://" + PeerPolicy::AddressText(m_phoneAddress) + ":" + std::to_string(LocalPort());
}

std::string WebLink::PairingAddress() const {
    // The secret stands in the fragment, which a browser keeps to itself and does not send with
    // the HTTP request.
    return PageAddress() + "/#pair=" + m_pairing.Secret();
}

// A pair that is still valid is kept, so an address already shown goes on working; NewPair
// replaces it in any case.
void WebLink::RenewPairIfDue() {
    if (!m_pairing.PairValid(Loop().NowMs())) {
        m_pairing.NewPair(Loop().NowMs());
    }
}

void WebLink::NewPair() {
    m_pairing.NewPair(Loop().NowMs());
}

// A connection that is shut but not yet taken out by Closed does not count as a client.
WebConnection* WebLink::Client() const {
    return m_pAdmitted != nullptr && m_pAdmitted->IsOpen() ? m_pAdmitted : nullptr;
}

void WebLink::CloseClient() {
    if (m_pAdmitted != nullptr) {
        // Cleared before the close, so that whatever Close calls back into finds no admitted
        // phone.
        WebConnection* admitted = std::exchange(m_pAdmitted, nullptr);
        admitted->Close(1000);
    }
}

// Counts the open connections that are not admitted, those draining an answer or waiting for the
// user included; OnAccept holds the number against kMaxWaiting.
std::size_t WebLink::WaitingConnections() const {
    return static_cast<std::size_t>(
        std::count_if(m_connections.begin(), m_connections.end(),
                      [](const auto& connection) { return connection->Waiting(); }));
}

void WebLink::OnAccept() {
    Reaper<WebConnection>::Scope scope(m_reaper);
    // The bound on one turn lets the event loop serve other work during a rush of connections.
    for (int i = 0; i < kAcceptBurst; ++i) {
        sockaddr_in peer{};
        socklen_t length = sizeof peer;
        const int fd = ::accept4(m_fd, reinterpret_cast<sockaddr*>(&peer), &length,
                                 SOCK_NONBLOCK | SOCK_CLOEXEC);
        // An empty queue ends the turn here, as does any other failure; the watch stays for the
        // next one.
        if (fd < 0) {
            return;
        }
        // Beyond the limit the newest waits for nothing: closed unanswered.
        if (length < sizeof peer || peer.sin_family != AF_INET ||
            peer.sin_addr.s_addr == htonl(INADDR_ANY) || WaitingConnections() >= kMaxWaiting) {
            ::close(fd);
            continue;
        }
        // Without this, Nagle's algorithm could hold back small frames until earlier ones are
        // acknowledged.
        const int on = 1;
        ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
        m_connections.push_back(
            std::make_unique<WebConnection>(*this, m_reaper, fd, ntohl(peer.sin_addr.s_addr)));
    }
}

// The returned text is the whole answer in each case; upgrade tells the connection whether to go
// on as a WebSocket or to close after sending it.
std::string WebLink::Answer(const HttpRequest& request, bool& upgrade) const {
    upgrade = false;
    const WebRequestPolicy::Decision decision = m_policy->Decide(request);
    if (decision.kind == WebRequestPolicy::Kind::Refuse) {
        return WebResponse::Refusal(decision.status, request.method == "HEAD");
    }
    if (decision.kind == WebRequestPolicy::Kind::Upgrade) {
        upgrade = true;
        // Decide must choose Upgrade only for a request that has this header, as the pointer is
        // used directly. The same goes for the host header of a file request below.
        return WebResponse::Upgrade(*request.Header("sec-websocket-key"));
    }
    const resources::WebFile* file = resources::FindWebFile(decision.path);
    if (file == nullptr) {
        return WebResponse::Refusal(404, request.method == "HEAD");
    }
    const std::string* encodings = request.Header("accept-encoding");
    const bool gzip = encodings != nullptr && encodings->find("gzip") != std::string::npos;
    return WebResponse::File(*file, *request.Header("host"), gzip, request.method == "HEAD");
}

std::string WebLink::QuestionText(std::uint32_t address) {
    return "Allow this phone?\nIts address is " + PeerPolicy::AddressText(address) + ".";
}

void WebLink::OnFirstMessage(WebConnection& connection, const std::string& text) {
    // With exceptions turned off, bad JSON gives a discarded value, which is no object and so
    // leaves answers at 0.
    const nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
    Pairing::Kind kind = Pairing::Kind::Secret;
    std::string value;
    int answers = 0;
    if (message.is_object()) {
        for (const auto& [key, given] : message.items()) {
            if (!given.is_string()) {
                continue;
            }
            if (key == "secret" || key == "code" || key == "token") {
                kind = key == "secret" ? Pairing::Kind::Secret
                       : key == "code" ? Pairing::Kind::Code
                                       : Pairing::Kind::Token;
                value = given.get<std::string>();
                ++answers;
            }
        }
    }
    // {"code":"1234"} counts one answer. {"code":1234} counts none, as the value is no string, and
    // a message with both a code and a token counts two.
    if (answers != 1) {
        // Not one answer: as wrong as a wrong one.
        kind = Pairing::Kind::Secret;
        value.clear();
    }
    // Only one question can be up at a time. A token needs no question, so it is still checked
    // while one is open.
    if (kind != Pairing::Kind::Token && m_bQuestionOpen) {
        connection.Refuse("busy");
        return;
    }
    switch (m_pairing.Check(kind, value, connection.PeerAddress(), Loop().NowMs())) {
        case Pairing::Result::Admitted:
            // A token stands for a phone the user has allowed before; a right secret or code only
            // earns the question.
            if (kind == Pairing::Kind::Token) {
                Admit(connection, {});
            } else {
                Ask(connection);
            }
            break;
        case Pairing::Result::Wrong:
            connection.Refuse("wrong");
            break;
        case Pairing::Result::Expired:
            connection.Refuse("expired");
            break;
        case Pairing::Result::Locked:
            connection.Refuse("locked");
            break;
        case Pairing::Result::UnknownToken:
            connection.Refuse("token");
            break;
    }
}

void WebLink::Ask(WebConnection& connection) {
    // A copy of its own: the link, and m_reaper with it, may be gone when AskYesNo returns.
    const std::shared_ptr<Reaper<WebConnection>> reaper = m_reaper;
    Reaper<WebConnection>::Scope scope(reaper);
    connection.Ask();
    if (!connection.IsOpen()) {
        return;
    }
    // Set only after the phone has taken the "asking" message, so that a failed send leaves no
    // question marked as open.
    m_bQuestionOpen = true;
    ui::Host& host = m_pOwner->LinkDesktop().GetHost();
    const bool allowed =
        host.AskYesNo(&m_pOwner->MainWindow(), QuestionText(connection.PeerAddress()));
    if (!reaper->OwnerAlive()) {
        return;  // the link was closed while the question was up
    }
    // The first member touched after the question, and only once the owner is known to be alive.
    m_bQuestionOpen = false;
    if (!connection.IsOpen() || connection.GetState() != WebConnection::State::Asking) {
        return;  // a Yes for a phone that left meanwhile evicts nobody
    }
    if (!allowed) {
        connection.Refuse("declined");
        return;
    }
    // The token is made only after a Yes, and it reaches the phone with the "admitted" message.
    Admit(connection, m_pairing.PairPhone());
}

void WebLink::Admit(WebConnection& connection, const std::string& token) {
    const std::shared_ptr<Reaper<WebConnection>> reaper = m_reaper;
    Reaper<WebConnection>::Scope scope(reaper);
    // The phone before is closed ahead of the new one's admission, so there are never two
    // handhelds; the pointer is cleared before Close can call back.
    if (m_pAdmitted != nullptr && m_pAdmitted != &connection) {
        std::exchange(m_pAdmitted, nullptr)->Close(4002);
    }
    connection.Admit(++m_nAdmitted, token);
    // Sending "admitted" can fail and close the connection, which must then not become
    // m_pAdmitted.
    if (!connection.IsOpen()) {
        return;
    }
    m_pAdmitted = &connection;
    m_pOwner->OnHandheldArrived(connection.PeerAddress());
}

void WebLink::OnPhoneByte(WebConnection&, std::uint8_t byte) {
    m_pOwner->OnNetByte(byte);
}

std::optional<int> WebLink::WidthOf(const std::string& text) {
    const nlohmann::json message = nlohmann::json::parse(text, nullptr, false);
    // Taking the type as a JSON value lets one that is no string simply compare unequal; asking
    // for a string would throw.
    if (!message.is_object() || message.value("type", nlohmann::json()) != "width") {
        return std::nullopt;
    }
    const auto px = message.find("px");
    if (px == message.end() || !px->is_number()) {
        return std::nullopt;
    }
    // Clamped while still a double, so that a value like 1e300 becomes kMaxWidth before the cast
    // to int. Within the limits 412.6 gives 413.
    const double width = std::clamp(px->get<double>(), double{ui::PreviewSource::kMinWidth},
                                    double{ui::PreviewSource::kMaxWidth});
    return static_cast<int>(std::lround(width));
}

std::string WebLink::PreviewMessage(const ui::PreviewSource::Preview& preview) {
    nlohmann::json message = {
        {"type", "preview"},
        {"which", preview.which == ui::PreviewSource::Which::Current ? "current" : "next"},
        {"slide", preview.slide}};
    // A preview that is empty or too large still goes out with its slide number, but without mime
    // and data. The limit is on the raw bytes; base64 makes four characters of every three.
    if (!preview.data.empty() && preview.data.size() <= kMaxPreviewBytes) {
        message["mime"] = preview.mime;
        message["data"] = WebCrypto::Base64(preview.data.data(), preview.data.size());
    }
    return message.dump();
}

void WebLink::OnPhoneText(WebConnection& connection, const std::string& text) {
    ui::PreviewSource* previews = m_pOwner->Previews();
    const std::optional<int> width = WidthOf(text);
    if (previews == nullptr || !width || &connection != m_pAdmitted) {
        return;
    }
    // The same width from the same phone keeps the running watch; a new width, or a new phone,
    // starts another.
    if (m_pPreviewPhone == &connection && *width == m_previewWidth) {
        return;  // nothing to draw again
    }
    // Set before Watch, because OnPreview drops previews while no phone is noted here.
    m_pPreviewPhone = &connection;
    m_previewWidth = *width;
    previews->Watch(*width,
                    [this](const ui::PreviewSource::Preview& preview) { OnPreview(preview); });
}

void WebLink::OnPreview(const ui::PreviewSource::Preview& preview) {
    // Drops a preview that arrives after its phone has closed or given way to another.
    if (m_pPreviewPhone != nullptr && m_pPreviewPhone == Client()) {
        // Slot 0 is the one PumpPreviews tries first, so the current slide goes ahead of the next.
        m_pPreviewPhone->SendPreview(preview.which == ui::PreviewSource::Which::Current ? 0 : 1,
                                     PreviewMessage(preview));
    }
}

void WebLink::StopPreviews() {
    if (m_pPreviewPhone == nullptr) {
        return;
    }
    // The phone and its width are forgotten before the source is stopped, so the next width text
    // counts as new.
    m_pPreviewPhone = nullptr;
    m_previewWidth = 0;
    if (ui::PreviewSource* previews = m_pOwner->Previews()) {
        previews->StopWatching();
    }
}

void WebLink::OnPhoneLeft(WebConnection& connection) {
    // Another phone may hold the place by now, and its admission must stay.
    if (m_pAdmitted == &connection) {
        m_pAdmitted = nullptr;
    }
    m_pOwner->OnHandheldLeft();
}

void WebLink::OnPhoneReadError(WebConnection& connection, int error) {
    if (m_pAdmitted == &connection) {
        m_pAdmitted = nullptr;
    }
    // Reporting the error may end the link; the copy can still tell, where m_reaper and m_pOwner
    // could no longer be read.
    const std::shared_ptr<Reaper<WebConnection>> reaper = m_reaper;
    m_pOwner->ReportNetReadError(error);
    if (reaper->OwnerAlive()) {
        // As on the net port: a read error is handled as if 'X' had come.
        m_pOwner->OnNetByte('X');
    }
}

void WebLink::OnPhoneWriteError(int error) {
    m_pOwner->ReportNetWriteError(error);
}

void WebLink::Closed(WebConnection& connection) {
    if (m_pAdmitted == &connection) {
        m_pAdmitted = nullptr;
    }
    // Must come before the release below, or OnPreview would be left with a pointer to a destroyed
    // connection.
    if (m_pPreviewPhone == &connection) {
        StopPreviews();
    }
    const auto it = std::find_if(m_connections.begin(), m_connections.end(),
                                 [&](const auto& owned) { return owned.get() == &connection; });
    // A connection already released is not found, so a second call does nothing here.
    if (it != m_connections.end()) {
        // Moved out before the erase, which would otherwise destroy the connection while one of
        // its own methods is still running; the reaper takes it from here.
        std::unique_ptr<WebConnection> owned = std::move(*it);
        m_connections.erase(it);
        m_reaper->Release(std::move(owned));
    }
}
