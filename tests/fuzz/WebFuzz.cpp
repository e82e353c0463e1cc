/*
 * Plays phones against a real WebLink over loopback TCP, on one thread and from one seed. Each
 * round builds its bytes together with the outcome they must have, sends them in pieces while the
 * link's event loop is polled in between, and then compares what the link answered and what it
 * handed to its owner. Time on the link's loop moves when a round advances it, so deadlines fall
 * due at chosen moments. Tokens, used secrets and an admitted phone pass from one round to the
 * next, and the first failure ends the case.
 */
#include "WebFuzz.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "FuzzRandom.h"
#include "WebClientWire.h"
#include "link/FrameDecoder.h"
#include "link/HttpRequestParser.h"
#include "link/INetLinkOwner.h"
#include "link/Pairing.h"
#include "link/WebConnection.h"
#include "link/WebCrypto.h"
#include "link/WebLink.h"
#include "link/WebSocketSession.h"
#include "resources/ResourceIds.h"
#include "resources/WebFiles.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"
#include "ui/ManualEventLoop.h"
#include "ui/MemorySettingsStore.h"
#include "ui/RecordingHost.h"

namespace {

using webwire::Bytes;
using webwire::OutFrame;

Bytes ToBytes(const std::string& text) {
    return Bytes(text.begin(), text.end());
}

// The user's answer to "Allow this phone?" is the case's; while the question
// is up, a nested loop may serve the other connections, as the Qt host's does.
class AnsweringHost final : public ui::RecordingHost {
public:
    // The question is recorded before the hook runs, and the answer is read after it, so whatever
    // the nested polling does happens while the question is still open. Outside a WebSocket round
    // the hook is empty.
    bool AskYesNo(ui::Window*, const std::string& text) override {
        questions.push_back(text);
        if (duringQuestion) {
            duringQuestion();
        }
        return yes;
    }
    bool yes = false;
};

// Stands in for the window behind the link: it counts arrivals, leaves and errors and collects the
// bytes it is given. Nothing is cleared between rounds, so a round notes the counts at its start
// and judges the difference.
class Owner final : public INetLinkOwner {
public:
    Owner() : desktop(loop, host), window(resources::IDD_REMOTE, desktop) {}

    void OnNetByte(std::uint8_t byte) override { bytes.push_back(byte); }
    void ReportNetReadError(int) override { ++errors; }
    void ReportNetWriteError(int) override { ++errors; }
    void OnHandheldArrived(std::uint32_t) override { ++arrivals; }
    void OnHandheldLeft() override { ++leaves; }
    ui::Desktop& LinkDesktop() override { return desktop; }
    ui::Dialog& MainWindow() override { return window; }
    SettingsStore& Settings() override { return settings; }

    // The order of these members matters: they are built from the top down, the desktop takes the
    // loop and the host, and the window takes the desktop. They go in the reverse order.
    ui::ManualEventLoop loop;
    AnsweringHost host;
    ui::Desktop desktop;
    ui::Dialog window;
    MemorySettingsStore settings;
    Bytes bytes;
    int arrivals = 0;
    int leaves = 0;
    int errors = 0;
};

// The phone's end of a connection. Nothing here blocks: the link runs on this
// same thread, between the calls.
class Client {
public:
    // Connects from the given loopback address, so that one process can appear as several phones.
    // The local port is left at 0 for the system to choose. A failure at any step leaves m_fd at
    // -1, which Connected() reports.
    Client(std::uint16_t port, std::uint32_t from) {
        m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        local.sin_addr.s_addr = htonl(from);
        sockaddr_in remote{};
        remote.sin_family = AF_INET;
        remote.sin_port = htons(port);
        remote.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Each piece goes when it is sent, not when the last one is acknowledged.
        const int on = 1;
        if (m_fd >= 0 && ::setsockopt(m_fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on) != 0) {
            Close();
        }
        // The kernel completes a loopback connection to a listening socket before the program
        // accepts it, so connect returns although the link, on this same thread, has not run yet.
        if (m_fd >= 0 &&
            (::bind(m_fd, reinterpret_cast<const sockaddr*>(&local), sizeof local) != 0 ||
             ::connect(m_fd, reinterpret_cast<const sockaddr*>(&remote), sizeof remote) != 0)) {
            Close();
        }
    }
    ~Client() { Close(); }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool Connected() const { return m_fd >= 0; }
    // As much as the socket takes now; false once the link has closed.
    bool Send(const Bytes& bytes, std::size_t& sent) {
        // sent tells how far it got in either case. A full socket returns true with sent short of
        // the size, and the caller goes on with the rest after the link has read.
        sent = 0;
        while (m_fd >= 0 && sent < bytes.size()) {
            const ssize_t n =
                ::send(m_fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
            if (n < 0) {
                return errno == EAGAIN || errno == EWOULDBLOCK;
            }
            sent += static_cast<std::size_t>(n);
        }
        return m_fd >= 0;
    }
    // What has arrived, appended to received; ended once the link closed.
    void Read() {
        char buffer[65536];
        while (m_fd >= 0 && !ended) {
            const ssize_t n = ::recv(m_fd, buffer, sizeof buffer, MSG_DONTWAIT);
            if (n > 0) {
                received.append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || (errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR)) {
                // A clean end and a hard error such as a connection reset count alike: the link is
                // done with this connection. What came before stays in received.
                ended = true;
            } else if (errno != EINTR) {
                return;
            }
        }
    }
    void Reset() {
        if (m_fd >= 0) {
            // Lingering for zero seconds makes the close send a reset instead of an orderly end,
            // so the link sees a phone that vanished.
            const linger abort{1, 0};
            ::setsockopt(m_fd, SOL_SOCKET, SO_LINGER, &abort, sizeof abort);
            Close();
        }
    }
    void Close() {
        if (m_fd >= 0) {
            ::close(m_fd);
            // The -1 lets Close run again, as it does when the destructor follows Reset, without
            // closing a descriptor number that may belong to something else by then.
            m_fd = -1;
        }
    }

    std::string received;
    bool ended = false;

private:
    int m_fd = -1;
};

// What a request is, and what it must be answered with (0: anything well
// formed).
struct Request {
    // The bytes as they go out, with the empty line and whatever follows it. HttpRequest() fills
    // in the other fields to match.
    std::string text;
    int status = 0;
    bool head = false;
    // The request accepts gzip, so the page must come back as its compressed form.
    bool gzip = false;
    // Incomplete until the link's request time has passed.
    bool waits = false;
};

// The first message of a WebSocket and what it is worth.
struct FirstMessage {
    Bytes bytes;
    // Sent as a text frame; if false, as a binary one, which makes even a right secret worthless.
    bool text = true;
    // It names the current pair or a paired phone's token, and only that.
    bool valid = false;
    // A valid secret or code: the user is asked.
    bool asks = false;
};

// Everything one WebSocket session sent and saw.
struct Session {
    // The Sec-WebSocket-Key of the upgrade, from which the accept value in the answer is checked.
    std::string key;
    FirstMessage first;
    // The binary payloads that must reach the window, in order, as long as
    // nothing before them broke the session.
    Bytes expected;
    // Nothing broke the rules or moved the clock: the outcome is exact.
    bool clean = true;
    // Payloads of the pings in the stream, in order. Pongs must match them from the front; there
    // may be fewer when the session ended early.
    std::vector<Bytes> pings;
    // Frames the case gave the admitted connection to send, in order.
    Bytes written;
    // The code of the phone's close, which the link may send back.
    std::optional<int> closeCode;
    // Messages were lost while the user was being asked, so the bytes that reach the window need
    // not be a prefix of expected.
    bool dropsSome = false;
};

// One fuzz case: a link, its owner, and what the phones have learned so far. Run() opens the link
// and plays the rounds; the build methods return or append bytes together with their expectations,
// and the check methods read those back.
class WebCase {
public:
    explicit WebCase(std::uint32_t seed) : m_random(seed) {}
    void Run();

private:
    std::uint32_t Address() {
        return 0x7F000002u + static_cast<std::uint32_t>(m_random.Between(0, 3));
    }
    std::string GoodHost();
    std::string RandomText(int low, int high);
    Request HttpRequest();
    std::string UpgradeText(const std::string& host, const std::string& key);
    // Polls the link until no descriptor is ready, then reads the client.
    void Pump(Client* client);
    // Sends the bytes in random pieces with the link polled between; stops
    // when the link has closed. between runs after each piece.
    void SendInPieces(Client& client, const Bytes& bytes, const std::function<void()>& between);
    void HttpRound();
    void WebSocketRound();
    void IdleRound();
    FirstMessage First();
    void AppendMessage(Session& session, Bytes& stream, std::uint8_t opcode, const Bytes& payload);
    void AppendItem(Session& session, Bytes& stream, bool& broken);
    Bytes PhoneBytes(std::size_t count);
    void CheckSession(const Session& session, Client& client, std::size_t bytesBefore,
                      int arrivalsBefore, bool locked);
    // After a round: the phone left open is closed if another was admitted,
    // and still the handheld if not.
    void CheckOldPhone(bool replaced);
    void ExpectNoneWaiting();

    FuzzRandom m_random;
    // Declared before m_link, which is given a pointer to it, so that the owner outlives the link.
    Owner m_owner;
    std::unique_ptr<WebLink> m_link;
    std::uint16_t m_port = 0;
    // Tokens the link has handed out and not forgotten; First() counts on these being accepted.
    // When the phones are forgotten they move to m_oldTokens and must be refused.
    std::vector<std::string> m_tokens;
    std::vector<std::string> m_oldTokens;
    std::vector<std::string> m_usedSecrets;
    // The phone admitted in an earlier round and left open.
    std::unique_ptr<Client> m_phone;
    // Start of the round that admitted m_phone, on the loop's clock. CheckOldPhone() uses it to
    // tell whether the phone could have been dropped for its silence.
    std::int64_t m_phoneAdmittedMs = 0;
    // Chosen anew in each WebSocket round: whether the loop is polled while the user is being
    // asked.
    bool m_nestedQuestion = false;
};

// What the server sent after its head, frame by frame, for a failure's text.
std::string Describe(const std::string& received) {
    // Without a whole head there are no frames to read, so the raw start is shown instead.
    const std::size_t head = received.find("\r\n\r\n");
    if (head == std::string::npos) {
        return "'" + received.substr(0, 100) + "'";
    }
    webwire::ServerFrames frames;
    frames.Feed(reinterpret_cast<const std::uint8_t*>(received.data()) + head + 4,
                received.size() - head - 4);
    std::string text = received.substr(0, received.find("\r\n")) + ";";
    for (const webwire::InFrame& frame : frames.Frames()) {
        text += " opcode " + std::to_string(frame.opcode) + " '" +
                std::string(frame.payload.begin(), frame.payload.end()).substr(0, 80) + "'";
        if (frame.opcode == webwire::kClose && frame.payload.size() >= 2) {
            // The code is the first two bytes of a close, high byte first: 0x0F 0xA2 is 4002.
            text += " code " + std::to_string(frame.payload[0] << 8 | frame.payload[1]);
        }
    }
    return text + (frames.Error().empty() ? "" : "; " + frames.Error());
}

std::string WebCase::GoodHost() {
    // Names the link must take as its own, in mixed case too, since host names do not depend on
    // it. The port belongs to the match.
    static const char* const kNames[] = {"127.0.0.1", "localhost", "LocalHost"};
    return std::string(kNames[m_random.Between(0, 2)]) + ":" + std::to_string(m_port);
}

std::string WebCase::RandomText(int low, int high) {
    static const char kChars[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789-_:/.%?#=[]{}\" \t\r\n\\";
    std::string text(static_cast<std::size_t>(m_random.Between(low, high)), 'a');
    for (char& c : text) {
        // sizeof counts the terminating zero and Between includes its upper end, so the last real
        // character is at sizeof - 2. One character in ten is any byte, so the text may hold zeros
        // or bytes that are not UTF-8.
        c = m_random.Chance(90) ? kChars[m_random.Between(0, sizeof kChars - 2)]
                                : static_cast<char>(m_random.Byte());
    }
    return text;
}

// Leaves out the Origin and the closing empty line, which the callers add: one needs a wrong
// origin, the other the right one. Names and values vary in case, and Connection may be a list, as
// HTTP allows.
std::string WebCase::UpgradeText(const std::string& host, const std::string& key) {
    std::string text = "GET /link HTTP/1.1\r\nHost: " + host + "\r\n";
    text += m_random.Chance(50) ? "Connection: Upgrade\r\n" : "connection: keep-alive, upgrade\r\n";
    text += m_random.Chance(50) ? "Upgrade: websocket\r\n" : "UPGRADE: WebSocket\r\n";
    text += "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: " + key + "\r\n";
    return text;
}

Request WebCase::HttpRequest() {
    const std::string port = std::to_string(m_port);
    const std::string good = GoodHost();
    Request request;
    std::string head;
    // Shapes 0 to 5 break out of the switch and may get further headers, a changed byte or
    // trailing bytes below. The others return at once, because their exact length or their ending
    // is what they test. 9 and 10 both land in the default.
    const int shape = m_random.Between(0, 10);
    switch (shape) {
        case 0: {  // the page, or its head
            request.head = m_random.Chance(30);
            head = std::string(request.head ? "HEAD" : "GET") +
                   (m_random.Chance(70) ? " / HTTP/1.1\r\n" : " /?x=1#y HTTP/1.1\r\n") +
                   "Host: " + good + "\r\n";
            request.status = 200;
            break;
        }
        case 1: {  // a host that is not this link's, or none, or two
            static const char* const kHosts[] = {
                "attacker.example:%", "127.0.0.1.nip.io:%", "localhost.:%", "127.0.0.1", "[::1]:%",
                "127.0.0.1:%0",       "192.0.2.7:%",        "127.0.0.1:% x"};
            std::string host = kHosts[m_random.Between(0, 7)];
            if (const auto at = host.find('%'); at != std::string::npos) {
                host.replace(at, 1, port);
            }
            head = "GET / HTTP/1.1\r\n";
            // The wrong host alone, a second one after the right one, or no Host at all when which
            // is 2. The right host in the first place must not save the request.
            const int which = m_random.Between(0, 2);
            if (which == 0) {
                head += "Host: " + host + "\r\n";
            } else if (which == 1) {
                head += "Host: " + good + "\r\nHost: " + host + "\r\n";
            }
            request.status = 421;
            break;
        }
        case 2: {  // a method that would change something
            static const char* const kMethods[] = {"POST", "PUT", "DELETE", "OPTIONS", "PATCH"};
            head = std::string(kMethods[m_random.Between(0, 4)]) +
                   (m_random.Chance(50) ? " / HTTP/1.1\r\n" : " /link HTTP/1.1\r\n") +
                   "Host: " + good + "\r\n";
            request.status = 405;
            break;
        }
        case 3: {  // a path that is not served
            static const char* const kPaths[] = {"/settings", "/../etc/passwd", "/link/x",
                                                 "//",        "/%2e%2e/",       "/index.html"};
            head = "GET " + std::string(kPaths[m_random.Between(0, 5)]) +
                   " HTTP/1.1\r\nHost: " + good + "\r\n";
            request.status = 404;
            break;
        }
        case 4: {  // an upgrade from another origin, or from none
            const std::string key = WebCrypto::Base64(WebCrypto::RandomBytes(16).data(), 16);
            // The upgrade is correct apart from its origin, so a 403 can come from nothing else.
            head = UpgradeText(good, key);
            static const char* const kOrigins[] = {"http://attacker.example", "null",
                                                   "https://127.0.0.1:%", "http://127.0.0.1:%0"};
            // In three cases out of ten no Origin is sent, which must be refused like a wrong one.
            if (m_random.Chance(70)) {
                std::string origin = kOrigins[m_random.Between(0, 3)];
                if (const auto at = origin.find('%'); at != std::string::npos) {
                    origin.replace(at, 1, port);
                }
                head += "Origin: " + origin + "\r\n";
            }
            request.status = 403;
            break;
        }
        case 5: {  // an upgrade with a key or version that is not the protocol's
            head =
                "GET /link HTTP/1.1\r\nHost: " + good + "\r\nOrigin: http://" + good +
                "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n" +
                (m_random.Chance(50) ? "Sec-WebSocket-Version: 8\r\nSec-WebSocket-Key: "
                                       "dGhlIHNhbXBsZSBub25jZQ==\r\n"
                                     : "Sec-WebSocket-Version: 13\r\nSec-WebSocket-Key: short\r\n");
            request.status = 400;
            break;
        }
        case 6: {  // the page at the size limit, one byte over it, or far over
            head = "GET / HTTP/1.1\r\nHost: " + good + "\r\n";
            // Mostly 0 or 1, to stand right on the limit; now and then up to 20000 bytes past it.
            const int over =
                m_random.Chance(20) ? m_random.Between(2, 20000) : m_random.Between(0, 1);
            const std::size_t total =
                HttpRequestParser::kMaxHeaderBytes + static_cast<std::size_t>(over);
            const std::string pad = "X-Pad: \r\n";
            // pad counts the header's 9 fixed bytes and the 2 are the empty line's, so the text
            // comes out at exactly total bytes. A head of 40 and a total of 100 need 49 letters:
            // 40 + 9 + 49 + 2.
            head += "X-Pad: " + std::string(total - head.size() - pad.size() - 2, 'p') + "\r\n";
            request.text = head + "\r\n";
            request.status = over == 0 ? 200 : 431;
            return request;
        }
        case 7: {  // a body, which no request here has
            head = std::string(m_random.Chance(50) ? "GET" : "POST") +
                   " / HTTP/1.1\r\nHost: " + good + "\r\n" +
                   (m_random.Chance(50) ? "Content-Length: 5\r\n\r\nhello"
                                        : "Transfer-Encoding: chunked\r\n\r\n5\r\nhello\r\n0\r\n");
            // The body closes the request, so it returns here: headers added below would land
            // behind the body.
            request.text = head;
            request.status = 400;
            return request;
        }
        case 8: {  // a request that never ends
            const std::string whole = "GET / HTTP/1.1\r\nHost: " + good + "\r\nAccept: */*\r\n";
            // whole has no empty line, so even its full length is an unfinished request. A cut at
            // 0 sends nothing, and then an answer is not demanded.
            request.text = whole.substr(
                0, static_cast<std::size_t>(m_random.Between(0, static_cast<int>(whole.size()))));
            request.status = request.text.empty() ? 0 : 408;
            request.waits = true;
            return request;
        }
        default: {  // anything
            request.text = RandomText(1, 300);
            if (m_random.Chance(50)) {
                request.text = "GET " + request.text;
            }
            // Noise may or may not hold an empty line, so the round is ready to wait for the
            // deadline.
            request.waits = true;
            return request;
        }
    }
    if (m_random.Chance(30)) {
        request.gzip = true;
        head += "Accept-Encoding: gzip, deflate\r\n";
    }
    if (m_random.Chance(20)) {
        head += "user-agent: Mozilla/5.0 (" + std::to_string(m_random.Between(0, 99999)) + ")\r\n";
    }
    request.text = head + "\r\n";
    if (m_random.Chance(15)) {
        // A byte changed, added or lost: no knowing the answer.
        const auto at = static_cast<std::size_t>(
            m_random.Between(0, static_cast<int>(request.text.size()) - 1));
        const int how = m_random.Between(0, 2);
        if (how == 0) {
            request.text[at] = static_cast<char>(m_random.Byte());
        } else if (how == 1) {
            request.text.insert(at, 1, static_cast<char>(m_random.Byte()));
        } else {
            request.text.erase(at, 1);
        }
        // Status 0 also switches off the comparison with the page, since the changed byte may have
        // hit the path or the encoding. waits is set because the empty line may be what was lost.
        request.status = 0;
        request.waits = true;
    } else if (m_random.Chance(20) && request.status != 431) {
        // Whatever follows the request is not read as another.
        request.text += RandomText(1, 200);
    }
    return request;
}

void WebCase::Pump(Client* client) {
    // The limit of 1000 keeps a descriptor that stays ready from hanging the case.
    for (int round = 0; round < 1000 && m_owner.loop.PollIo(0) > 0; ++round) {
    }
    if (client != nullptr) {
        client->Read();
    }
}

void WebCase::SendInPieces(Client& client, const Bytes& bytes,
                           const std::function<void()>& between) {
    // The chosen size gives way to the stream's length: 3000 bytes with the choice 1 go in pieces
    // of up to 11, from 3000 / 300 + 1.
    static constexpr int kPieces[] = {1, 7, 64, 600, 5000, 20000};
    // At most a few hundred pieces: byte by byte only through short streams.
    const int most =
        std::max(kPieces[m_random.Between(0, 5)], static_cast<int>(bytes.size() / 300) + 1);
    std::size_t at = 0;
    for (std::size_t cut : m_random.Cuts(bytes.size(), most)) {
        Bytes piece(bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    bytes.begin() + static_cast<std::ptrdiff_t>(cut));
        at = cut;
        // What the socket does not take now goes once the link has read.
        for (int tries = 0; !piece.empty() && tries < 100; ++tries) {
            std::size_t sent = 0;
            if (!client.Send(piece, sent)) {
                // The link may have sent its answer before it closed, so that is still read.
                Pump(&client);
                return;  // the link has closed
            }
            // The rest is tried again once Pump has let the link empty the socket. The 100 tries
            // bound the loop should the link stop reading.
            piece.erase(piece.begin(), piece.begin() + static_cast<std::ptrdiff_t>(sent));
            Pump(&client);
        }
        if (between) {
            between();
        }
    }
}

void WebCase::ExpectNoneWaiting() {
    // Polls first, so that the link gets to see the closes made just before. An admitted phone
    // kept in m_phone must not count as waiting.
    Pump(nullptr);
    EXPECT_EQ(m_link->WaitingConnections(), 0u) << "a connection lingers after its round";
}

// Sends one request and checks the whole answer. The known status is compared where there is one;
// the form of the answer, its length and its protective headers are checked even when the request
// was noise.
void WebCase::HttpRound() {
    const Request request = HttpRequest();
    Client client(m_port, Address());
    ASSERT_TRUE(client.Connected());
    Pump(&client);  // accepted: the request's time runs from here
    SendInPieces(client, ToBytes(request.text), {});
    // A link that has already answered needs no deadline. Otherwise the loop's clock jumps by the
    // full request time, which started when the connection was accepted above.
    if (!client.ended && request.waits) {
        m_owner.loop.Advance(WebConnection::kRequestMs);
        Pump(&client);
    }
    // Every request is answered, once, and then the link closes.
    const std::string request60 = request.text.substr(0, 60);
    SCOPED_TRACE("request '" + request60 + "' of " + std::to_string(request.text.size()) +
                 " bytes");
    if (!client.ended) {
        Pump(&client);
    }
    ASSERT_TRUE(client.ended) << "no end of the answer; had '" << client.received << "'";
    if (client.received.empty() && request.status == 0) {
        return;  // an empty request may be closed unanswered
    }
    std::string error;
    const auto head = webwire::ReadResponseHead(client.received, error);
    ASSERT_TRUE(head) << error << " in '" << client.received << "'";
    if (request.status != 0) {
        EXPECT_EQ(head->status, request.status) << head->reason;
    }
    // A request without a known outcome must still get one of these; a 500, for example, fails.
    static constexpr int kStatuses[] = {200, 400, 403, 404, 405, 408, 421, 431};
    EXPECT_NE(std::find(std::begin(kStatuses), std::end(kStatuses), head->status),
              std::end(kStatuses))
        << head->status;
    const std::string* length = head->Header("content-length");
    ASSERT_NE(length, nullptr);
    // Everything behind the head is taken as the body, so a second answer to trailing bytes would
    // show as a body longer than Content-Length.
    const std::string body = client.received.substr(head->size);
    // The answer to a HEAD has no body, once the link has read the method.
    const bool asHead = request.text.starts_with("HEAD ");
    EXPECT_TRUE(body.size() == std::stoul(*length) || (asHead && body.empty()))
        << "one answer, whole: " << body.size() << " bytes of " << *length;
    // These three can be the answer to a request whose method was not read, so a body is allowed
    // with them.
    if (asHead && head->status != 400 && head->status != 408 && head->status != 431) {
        EXPECT_EQ(body, "") << "the body of a HEAD's answer";
    }
    const std::string* policy = head->Header("content-security-policy");
    ASSERT_NE(policy, nullptr);
    EXPECT_TRUE(policy->starts_with("default-src 'none'")) << *policy;
    EXPECT_NE(policy->find("frame-ancestors 'none'"), std::string::npos) << *policy;
    EXPECT_EQ(*head->Header("x-content-type-options"), "nosniff");
    ASSERT_NE(head->Header("referrer-policy"), nullptr);
    EXPECT_EQ(*head->Header("referrer-policy"), "no-referrer");
    ASSERT_NE(head->Header("cache-control"), nullptr);
    EXPECT_EQ(*head->Header("cache-control"), "no-store");
    // A missing header is compared as an empty text and so fails as well.
    EXPECT_EQ(head->Header("connection") != nullptr ? *head->Header("connection") : "", "close");
    // request.status is 200 only if the request was left as built. Otherwise gzip may no longer
    // tell which form of the page was asked for.
    if (head->status == 200 && !request.head && request.status == 200) {
        const resources::WebFile* page = resources::FindWebFile("/");
        ASSERT_NE(page, nullptr);
        EXPECT_TRUE(body == (request.gzip ? page->gzipped : page->body)) << "the page, whole";
    }
}

Bytes WebCase::PhoneBytes(std::size_t count) {
    Bytes bytes = m_random.HandheldBytes(count);
    // A leave now and then, not in most messages.
    for (std::uint8_t& byte : bytes) {
        // WebSocketRound() expects nothing after the first 'X'. If each one stayed, long messages
        // would be cut near their start and little of them compared; so about one in twenty is
        // kept.
        if (byte == 'X' && m_random.Chance(95)) {
            byte = 'N';
        }
    }
    return bytes;
}

// Builds the first message and says what it is worth now, from the pairing's current secret and
// code and from the tokens collected so far. valid and asks stay false unless a case sets them.
FirstMessage WebCase::First() {
    Pairing& pairing = m_link->GetPairing();
    FirstMessage first;
    std::string text;
    const auto json = [](const std::string& key, const std::string& value) {
        return "{\"" + key + "\":\"" + value + "\"}";
    };
    switch (m_random.Between(0, 11)) {
        case 0:
        case 1:
            text = json("secret", pairing.Secret());
            first.valid = first.asks = true;
            // Remembered so that a later round can offer it again, when it should have been
            // replaced.
            m_usedSecrets.push_back(pairing.Secret());
            break;
        case 2:
            // The second form has spaces and further members, which must not spoil a right code.
            text = m_random.Chance(50)
                       ? json("code", pairing.Code())
                       : "{\"code\": \"" + pairing.Code() + "\", \"page\": 1, \"x\": [null]}";
            first.valid = first.asks = true;
            break;
        case 3:
        case 4:
            if (!m_tokens.empty()) {
                text = json("token", m_tokens[static_cast<std::size_t>(m_random.Between(
                                         0, static_cast<int>(m_tokens.size()) - 1))]);
                first.valid = true;
            } else {
                // 32 random bytes have the look of a token but were not handed out, so this must
                // be refused.
                text = json("token", WebCrypto::Base64Url(WebCrypto::RandomBytes(32)));
            }
            break;
        case 5:  // a token of a forgotten phone, or a secret used before
            if (!m_oldTokens.empty() && m_random.Chance(50)) {
                text = json("token", m_oldTokens.back());
            } else if (!m_usedSecrets.empty()) {
                // Still the current one when its session broke before it was looked at.
                text = json("secret", m_usedSecrets.front());
                first.valid = first.asks = m_usedSecrets.front() == pairing.Secret();
            } else {
                text = json("code", "000000");
            }
            break;
        case 6:  // two answers, each right on its own
            // valid stays false: a message may name one proof, not two.
            text = "{\"secret\":\"" + pairing.Secret() + "\",\"code\":\"" + pairing.Code() + "\"}";
            break;
        case 7: {  // not a string, not an object, not JSON
            static const char* const kTexts[] = {
                "{\"secret\":123}",  "[\"secret\"]", "\"secret\"", "{\"secret\":", "", "null",
                "{\"code\":[\"1\"]}"};
            text = kTexts[m_random.Between(0, 6)];
            break;
        }
        case 8:  // nested deeper than any page would
            // Brackets that are opened and not closed, up to 2000 deep: no JSON, and a load for a
            // parser that recurses.
            text = std::string(static_cast<std::size_t>(m_random.Between(1, 2000)), '[');
            break;
        case 9:  // the secret, but as binary
            text = json("secret", pairing.Secret());
            first.text = false;
            break;
        default:
            // The random value may hold quotes or backslashes, so the first form is not certain to
            // be JSON either.
            text = m_random.Chance(50)
                       ? json(m_random.Chance(50) ? "secret" : "code", RandomText(0, 40))
                       : RandomText(0, 200);
            break;
    }
    first.bytes = ToBytes(text);
    return first;
}

// A message in one frame or in fragments with control frames between them.
void WebCase::AppendMessage(Session& session, Bytes& stream, std::uint8_t opcode,
                            const Bytes& payload) {
    if (opcode == webwire::kText && std::any_of(payload.begin(), payload.end(),
                                                [](std::uint8_t byte) { return byte >= 0x80; })) {
        session.clean = false;  // perhaps not UTF-8, which ends the session
    }
    const int fragments = m_random.Chance(70) ? 1 : m_random.Between(2, 4);
    std::size_t at = 0;
    for (int i = 0; i < fragments; ++i) {
        // The draw may reach past the end and is cut back, so empty fragments occur. With 10
        // bytes, at = 4 and a draw of 9, end is 10 and the next fragment has nothing left. The
        // last one takes the rest.
        const std::size_t end =
            i + 1 == fragments
                ? payload.size()
                : std::min(payload.size(), at + static_cast<std::size_t>(m_random.Between(
                                                    0, 2 + static_cast<int>(payload.size()))));
        OutFrame frame;
        // Only the first fragment names the message's type; those after it are continuations.
        frame.opcode = i == 0 ? opcode : webwire::kContinuation;
        frame.payload.assign(payload.begin() + static_cast<std::ptrdiff_t>(at),
                             payload.begin() + static_cast<std::ptrdiff_t>(end));
        frame.fin = i + 1 == fragments;
        frame.maskKey = static_cast<std::uint32_t>(m_random.Between(0, 0x7FFFFFFF));
        webwire::AppendFrame(stream, frame);
        at = end;
        // Control frames may stand between fragments, so none follows the last one here. They must
        // be handled without disturbing the message around them.
        if (!frame.fin && m_random.Chance(40)) {
            OutFrame control;
            control.opcode = m_random.Chance(70) ? webwire::kPing : webwire::kPong;
            control.payload = ToBytes(RandomText(0, 125));
            control.maskKey = static_cast<std::uint32_t>(m_random.Between(0, 0x7FFFFFFF));
            if (control.opcode == webwire::kPing) {
                session.pings.push_back(control.payload);
            }
            webwire::AppendFrame(stream, control);
        }
    }
}

// One thing the phone sends after its first message. Once a thing breaks the
// session, what follows must not reach the window.
void WebCase::AppendItem(Session& session, Bytes& stream, bool& broken) {
    OutFrame frame;
    frame.maskKey = static_cast<std::uint32_t>(m_random.Between(0, 0x7FFFFFFF));
    // Takes effect only while the session is whole. broken lives in the caller, so it covers the
    // items appended before this one.
    const auto expect = [&](const Bytes& bytes) {
        if (!broken) {
            session.expected.insert(session.expected.end(), bytes.begin(), bytes.end());
        }
    };
    // 0 to 11 keep the rules and 12 to 19 break them, so two items in five end the session. Kinds
    // 0 to 7 send ordinary keys.
    const int kind = m_random.Between(0, 19);
    if (kind < 8) {  // keys
        const Bytes bytes = PhoneBytes(static_cast<std::size_t>(m_random.Between(1, 40)));
        AppendMessage(session, stream, webwire::kBinary, bytes);
        expect(bytes);
        return;
    }
    if (kind == 8) {  // a message of the most that is taken
        // Exactly kMaxMessage must still arrive whole; kind 12 goes one byte further and must not.
        const Bytes bytes = PhoneBytes(WebSocketSession::kMaxMessage);
        AppendMessage(session, stream, webwire::kBinary, bytes);
        expect(bytes);
        return;
    }
    if (kind == 9) {  // text after the first message: not keys
        // No expect here: the link must read past this without passing it to the window, and the
        // session goes on.
        AppendMessage(session, stream, webwire::kText, ToBytes(RandomText(0, 100)));
        return;
    }
    if (kind == 10 || kind == 11) {
        frame.opcode = kind == 10 ? webwire::kPing : webwire::kPong;
        frame.payload = ToBytes(RandomText(0, 125));
        if (kind == 10) {
            session.pings.push_back(frame.payload);
        }
        webwire::AppendFrame(stream, frame);
        return;
    }
    // From here on the session is broken: what follows goes nowhere.
    session.clean = false;
    broken = true;
    switch (kind) {
        case 12:  // one byte over the most
            // One byte over the limit in four cases out of five, else 3001 over.
            AppendMessage(session, stream, webwire::kBinary,
                          PhoneBytes(WebSocketSession::kMaxMessage + 1 +
                                     static_cast<std::size_t>(m_random.Chance(20) ? 3000 : 0)));
            return;
        case 13: {  // a close, with a code or without
            frame.opcode = webwire::kClose;
            if (m_random.Chance(80)) {
                const std::uint16_t code =
                    m_random.Chance(80) ? 1000
                                        : static_cast<std::uint16_t>(m_random.Between(0, 65535));
                frame.payload = {static_cast<std::uint8_t>(code >> 8),
                                 static_cast<std::uint8_t>(code)};
                // The first close is the one the link can answer, so a later one must not replace
                // its code. CheckSession() accepts this code coming back even when it is not in
                // its list.
                if (!session.closeCode) {
                    session.closeCode = code;
                }
            }
            break;
        }
        case 14:  // not masked
            frame.payload = PhoneBytes(5);
            frame.masked = false;
            break;
        case 15: {  // an opcode the protocol does not have, or a reserved bit
            static constexpr std::uint8_t kOpcodes[] = {3, 4, 5, 6, 7, 11, 12, 13, 14, 15};
            frame.opcode = kOpcodes[m_random.Between(0, 9)];
            // Otherwise the opcode is a proper one and a reserved bit alone breaks the rule.
            if (m_random.Chance(30)) {
                frame.opcode = webwire::kBinary;
                frame.reserved = static_cast<std::uint8_t>(m_random.Between(1, 7));
            }
            frame.payload = PhoneBytes(3);
            break;
        }
        case 16:  // a control frame too long or in pieces
            frame.opcode = webwire::kPing;
            frame.payload = ToBytes(RandomText(0, 200));
            // Up to 125 bytes the length is allowed, so the frame is marked as unfinished instead.
            // 126 bytes or more break the rule by themselves.
            if (frame.payload.size() <= 125) {
                frame.fin = false;
            }
            break;
        case 17:  // a continuation of nothing, or a message inside another
            if (m_random.Chance(50)) {
                frame.opcode = webwire::kContinuation;
            } else {
                // Opens a message and leaves it unfinished; the frame appended at the end then
                // starts a second one where a continuation is due.
                frame.fin = false;
                frame.payload = PhoneBytes(2);
                webwire::AppendFrame(stream, frame);
                frame.fin = true;
            }
            frame.payload = PhoneBytes(2);
            break;
        case 18:  // a length that lies, or is not the shortest
            frame.payload = PhoneBytes(static_cast<std::size_t>(m_random.Between(1, 20)));
            if (m_random.Chance(50)) {
                // The payload has at most 20 bytes, which fit the 7-bit field, so either width is
                // too wide.
                frame.lengthBits = m_random.Chance(50) ? 16 : 64;
            } else {
                static constexpr std::uint64_t kLengths[] = {1ull << 63, 1ull << 40, 65536, 4097};
                // From a top bit that the protocol forbids down to lengths merely larger than the
                // payload. A reader that trusted them would reserve far too much or wait for bytes
                // that do not come.
                frame.claimedLength = kLengths[m_random.Between(0, 3)];
                frame.lengthBits = 64;
            }
            break;
        default: {  // noise
            const Bytes noise =
                m_random.HandheldBytes(static_cast<std::size_t>(m_random.Between(1, 30)));
            // Raw bytes, not a frame, so this returns before the AppendFrame that the cases above
            // share.
            stream.insert(stream.end(), noise.begin(), noise.end());
            return;
        }
    }
    webwire::AppendFrame(stream, frame);
}

void WebCase::WebSocketRound() {
    // Kept because the clock may move during the round: if the phone stays open, its silence is
    // counted from here.
    const std::int64_t roundStartMs = m_owner.loop.NowMs();
    // Comes before First(), so that a pair whose time is up is replaced before its secret and code
    // are written into the message.
    m_link->RenewPairIfDue();
    const std::uint32_t address = Address();
    // Read before the phone connects, since this round's own attempt may change the lock. The
    // exact outcome is judged by the state found here.
    const bool locked = m_link->GetPairing().Locked(address, m_owner.loop.NowMs());
    m_owner.host.yes = m_random.Chance(70);
    m_nestedQuestion = m_random.Chance(20);

    Session session;
    session.key = WebCrypto::Base64(WebCrypto::RandomBytes(16).data(), 16);
    const std::string host = GoodHost();
    std::string upgrade = UpgradeText(host, session.key);
    upgrade +=
        "Origin: " + std::string(m_random.Chance(80) ? "http://" : "HTTP://") + host + "\r\n\r\n";
    // Upgrade, first message and items form one stream. The phone does not wait for the 101 or for
    // its admission, so a piece may hold the end of one stage and the start of the next.
    Bytes stream = ToBytes(upgrade);
    session.first = First();
    AppendMessage(session, stream, session.first.text ? webwire::kText : webwire::kBinary,
                  session.first.bytes);
    bool broken = false;
    for (int items = m_random.Between(0, 12); items > 0; --items) {
        AppendItem(session, stream, broken);
    }
    // Without admission nothing may reach the window, however correct the later messages are: an
    // invalid proof, a locked address or the user's no.
    if (!session.first.valid || locked || (session.first.asks && !m_owner.host.yes)) {
        session.expected.clear();
    }
    if (const auto leave = std::find(session.expected.begin(), session.expected.end(), 'X');
        leave != session.expected.end()) {
        // The leave itself still arrives, what follows does not: 1, 2, 'X', 3 is cut to 1, 2, 'X'.
        session.expected.erase(leave + 1, session.expected.end());
    }

    const std::size_t bytesBefore = m_owner.bytes.size();
    const int arrivalsBefore = m_owner.arrivals;
    const int questionsBefore = static_cast<int>(m_owner.host.questions.size());
    // Held by pointer so that the phone can move into m_phone at the end; the reference stays
    // good, as the Client itself stays where it is.
    auto owned = std::make_unique<Client>(m_port, address);
    Client& client = *owned;
    ASSERT_TRUE(client.Connected());
    bool nested = false;
    // Captures a local by reference, so the hook is taken away again below, before this round
    // returns.
    m_owner.host.duringQuestion = [this, &nested] {
        if (m_nestedQuestion) {
            nested = true;
            for (int i = 0; i < 3; ++i) {
                m_owner.loop.PollIo(0);
            }
        }
    };
    SendInPieces(client, stream, [&] {
        if (m_random.Chance(3)) {
            // The clock moves: deadlines, pings and the pong bound fall due.
            static constexpr int kSteps[] = {1000, WebConnection::kAuthenticateMs,
                                             WebConnection::kPingMs, WebConnection::kPongMs};
            m_owner.loop.Advance(kSteps[m_random.Between(0, 3)]);
            // A deadline may have ended the session, so from now on just the general checks apply.
            session.clean = false;
            Pump(&client);
        }
        WebConnection* phone = m_link->Client();
        // The link's client may still be the phone of an earlier round; a new arrival shows that
        // it is this one.
        if (phone != nullptr && m_owner.arrivals > arrivalsBefore && m_random.Chance(20)) {
            // Frames from the window, in one message or several.
            for (int frames = m_random.Between(1, 3); frames > 0; --frames) {
                const Bytes text = wire::TextPayload(RandomText(0, 60));
                Bytes frame;
                const auto header = wire::FrameHeader(wire::FrameType::StatusText,
                                                      static_cast<std::uint16_t>(text.size()));
                frame.insert(frame.end(), header.begin(), header.end());
                frame.insert(frame.end(), text.begin(), text.end());
                // Noted before the write, which may end the connection half way. What the phone
                // gets is compared as a prefix, so a frame that was not sent does no harm.
                session.written.insert(session.written.end(), frame.begin(), frame.end());
                // Client() is compared again after each write, so that phone is not used once the
                // link has let it go. The last frame of a group does not ask to be held back.
                if (!phone->Write(frame.data(), frame.size(), frames > 1 && m_random.Chance(50)) ||
                    m_link->Client() != phone) {
                    break;
                }
            }
            // Whatever gathered goes now.
            if (m_link->Client() == phone) {
                phone->Write(nullptr, 0, false);
            }
            Pump(&client);
        }
    });
    m_owner.host.duringQuestion = nullptr;
    if (nested) {
        // Messages while the user is asked are dropped: those that reach
        // the window are some of the phone's, not the first ones.
        session.clean = false;
        session.dropsSome = true;
    }
    // Bounded by the real clock, as the loop's clock stands still here. If the keys do not come
    // within three seconds, CheckSession() reports the difference.
    if (session.clean && !session.expected.empty()) {
        // The keys reach the window; wait for all of them.
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (m_owner.bytes.size() - bytesBefore < session.expected.size() &&
               std::chrono::steady_clock::now() < end) {
            m_owner.loop.PollIo(1);
        }
    }
    Pump(&client);
    EXPECT_LE(static_cast<int>(m_owner.host.questions.size()) - questionsBefore, 1);
    CheckSession(session, client, bytesBefore, arrivalsBefore, locked);
    // After a failure the link's state is no longer known, and checks on the older phone would
    // only add noise.
    if (::testing::Test::HasFailure()) {
        return;
    }
    const bool admitted = m_owner.arrivals > arrivalsBefore;
    // Must come before the new phone is stored: when one was admitted, this checks the older one
    // and frees m_phone.
    CheckOldPhone(admitted);
    if (admitted && m_link->Client() != nullptr && !client.ended && m_random.Chance(50)) {
        // Still the handheld in the rounds that follow.
        m_phone = std::move(owned);
        // Admitted in this round, and last heard no sooner.
        m_phoneAdmittedMs = roundStartMs;
        return;
    }
    // Some phones vanish with a reset, the others close in order as the pointer is released. The
    // link must let go of the connection either way.
    if (m_random.Chance(30)) {
        client.Reset();
    }
    owned.reset();
    ExpectNoneWaiting();
}

// Judges one session in two steps. First come rules that hold however the session went, such as no
// bytes without admission. Only a clean session goes on to the end, where messages, close code,
// keys and pongs must match exactly.
void WebCase::CheckSession(const Session& session, Client& client, std::size_t bytesBefore,
                           int arrivalsBefore, bool locked) {
    const std::string first(session.first.bytes.begin(), session.first.bytes.end());
    SCOPED_TRACE("first message '" + first.substr(0, 80) + "'" +
                 (session.first.text ? "" : " as binary"));
    const Bytes reached(m_owner.bytes.begin() + static_cast<std::ptrdiff_t>(bytesBefore),
                        m_owner.bytes.end());
    const bool arrived = m_owner.arrivals > arrivalsBefore;
    EXPECT_LE(m_owner.arrivals - arrivalsBefore, 1);
    if (!session.first.valid) {
        EXPECT_FALSE(arrived) << "admitted without a valid secret, code or token";
    }
    if (!arrived) {
        EXPECT_TRUE(reached.empty()) << reached.size() << " bytes of a phone not admitted";
    }
    // A prefix is enough, because a session may break at any point. The sizes are compared first,
    // so that std::equal does not read past expected.
    EXPECT_TRUE(session.dropsSome ||
                (reached.size() <= session.expected.size() &&
                 std::equal(reached.begin(), reached.end(), session.expected.begin())))
        << reached.size() << " bytes reached the window that are not the "
        << session.expected.size() << " of the phone's messages";

    std::string error;
    const auto head = webwire::ReadResponseHead(client.received, error);
    ASSERT_TRUE(head) << error << " in '" << client.received.substr(0, 200) << "'";
    // Accepted only from a session that is not clean; without a moved clock a 408 is a failure.
    if (head->status == 408 && !session.clean) {
        EXPECT_FALSE(arrived);
        return;  // the clock moved past the request's time before it was whole
    }
    ASSERT_EQ(head->status, 101) << client.received.substr(0, 200);
    ASSERT_NE(head->Header("sec-websocket-accept"), nullptr);
    EXPECT_EQ(*head->Header("sec-websocket-accept"), WebCrypto::WebSocketAccept(session.key));

    webwire::ServerFrames frames;
    frames.Feed(reinterpret_cast<const std::uint8_t*>(client.received.data()) + head->size,
                client.received.size() - head->size);
    EXPECT_EQ(frames.Error(), "");
    std::vector<std::string> types;
    std::optional<int> closeCode;
    std::size_t pongs = 0;
    Bytes message;
    std::uint8_t opcode = 0;
    Bytes frameBytes;
    bool admitted = false;
    for (const webwire::InFrame& frame : frames.Frames()) {
        EXPECT_FALSE(closeCode) << "a frame after the close";
        if (frame.opcode == webwire::kPong) {
            // The n-th pong must carry the n-th ping's payload. Pings sent after a break may stay
            // unanswered, so the count is compared only at the end.
            EXPECT_TRUE(pongs < session.pings.size() && frame.payload == session.pings[pongs])
                << "a pong for no ping, or out of order";
            ++pongs;
            continue;
        }
        if (frame.opcode == webwire::kClose) {
            EXPECT_NE(frame.payload.size(), 1u);
            // 0x03 0xE8 reads as 1000. An empty close counts as 1005, the protocol's number for a
            // missing code.
            closeCode = frame.payload.size() >= 2 ? frame.payload[0] << 8 | frame.payload[1] : 1005;
            static constexpr int kCodes[] = {1000, 1001, 1002, 1005, 1007,
                                             1008, 1009, 4001, 4002, 4003};
            EXPECT_TRUE(std::find(std::begin(kCodes), std::end(kCodes), *closeCode) !=
                            std::end(kCodes) ||
                        closeCode == session.closeCode)
                << "close code " << *closeCode;
            continue;
        }
        if (frame.opcode == webwire::kPing) {
            // The phone does not answer pings. That is why CheckOldPhone() stops relying on a
            // phone once the pong time has passed.
            continue;
        }
        if (frame.opcode != webwire::kContinuation) {
            // A new opcode while bytes are left over means that the message before was not
            // finished.
            EXPECT_TRUE(message.empty()) << "a message inside another";
            opcode = frame.opcode;
            message.clear();
        }
        message.insert(message.end(), frame.payload.begin(), frame.payload.end());
        if (!frame.fin) {
            continue;
        }
        if (opcode == webwire::kText) {
            // Parsed without exceptions: bad JSON gives a discarded value, which is no object and
            // fails the check below.
            const auto json = nlohmann::json::parse(message.begin(), message.end(), nullptr, false);
            const std::string text(message.begin(), message.end());
            ASSERT_TRUE(json.is_object() && json.contains("type") && json["type"].is_string())
                << text;
            const std::string type = json["type"].get<std::string>();
            types.push_back(type);
            if (type == "asking") {
                EXPECT_TRUE(session.first.asks && session.first.valid) << "asked for " << first;
            } else if (type == "admitted") {
                admitted = true;
                EXPECT_TRUE(session.first.valid);
                // A phone that came with a secret or code gets a token for next time; one that
                // showed a token gets no new one.
                EXPECT_EQ(json.contains("token"), session.first.asks) << text;
                if (json.contains("token")) {
                    const std::string token = json["token"].get<std::string>();
                    // Base64 carries 6 bits a character, so 256 bits need 43: 42 would hold 252.
                    EXPECT_GE(token.size(), 43u) << "fewer than 256 bits";
                    // From here on First() may offer it as a valid token.
                    m_tokens.push_back(token);
                }
            } else if (type == "refused") {
                static const std::vector<std::string> kReasons = {"wrong", "expired",  "locked",
                                                                  "token", "declined", "busy"};
                EXPECT_TRUE(json.contains("reason") &&
                            std::find(kReasons.begin(), kReasons.end(), json.value("reason", "")) !=
                                kReasons.end())
                    << text;
            } else {
                ADD_FAILURE() << "a message of type " << type;
            }
        } else {
            EXPECT_TRUE(admitted) << "frames before the phone was admitted";
            // A new decoder for each message, so that a message beginning inside a frame is not
            // taken for the rest of the one before.
            wire::FrameDecoder decoder;
            for (const auto& event : decoder.Feed(message)) {
                EXPECT_TRUE(event.IsFrame()) << event.Describe();
            }
            frameBytes.insert(frameBytes.end(), message.begin(), message.end());
        }
        message.clear();
    }
    EXPECT_EQ(admitted, arrived) << "the window and the page disagree about the admission; "
                                 << "close code " << closeCode.value_or(0);
    // A prefix again: the connection may end before the last frames are out, but what arrives must
    // be unchanged and in order.
    EXPECT_TRUE(frameBytes.size() <= session.written.size() &&
                std::equal(frameBytes.begin(), frameBytes.end(), session.written.begin()))
        << "frames to the phone changed on the way";
    if (!session.clean) {
        return;
    }
    // Nothing broke the session: the outcome is exact.
    std::vector<std::string> want;
    // The lock outranks a right proof, so a locked address wants a refusal and no question to the
    // user.
    if (session.first.valid && !locked) {
        if (session.first.asks) {
            want = {"asking", m_owner.host.yes ? "admitted" : "refused"};
        } else {
            want = {"admitted"};
        }
    } else {
        want = {"refused"};
    }
    EXPECT_EQ(types, want) << "the connection ended: " << client.ended;
    if (want.back() == "refused") {
        EXPECT_EQ(closeCode.value_or(0), 4001);
    }
    if (want.back() == "admitted") {
        EXPECT_EQ(reached, session.expected) << "the phone's keys, all of them, in order";
        // If expected ends with the leave, the link may have gone before reading the pings behind
        // it, so their count is left open.
        if (session.expected.empty() || session.expected.back() != 'X') {
            EXPECT_EQ(pongs, session.pings.size()) << "every ping answered";
        }
    }
}

// Checks the phone kept from an earlier round, if there is one, after each round that could have
// disturbed it. Past the pong time nothing can be demanded of it, so it is simply let go.
void WebCase::CheckOldPhone(bool replaced) {
    if (m_phone == nullptr) {
        return;
    }
    Pump(m_phone.get());
    if (m_owner.loop.NowMs() - m_phoneAdmittedMs >= WebConnection::kPongMs) {
        // It has not answered the pings: gone by now, or soon.
        m_phone.reset();
        ExpectNoneWaiting();
        return;
    }
    if (replaced) {
        // The newest admitted phone wins: the one before is told and closed.
        EXPECT_TRUE(m_phone->ended) << "the phone before stayed open";
        const std::string& got = m_phone->received;
        const std::size_t head = got.find("\r\n\r\n");
        ASSERT_NE(head, std::string::npos);
        webwire::ServerFrames frames;
        frames.Feed(reinterpret_cast<const std::uint8_t*>(got.data()) + head + 4,
                    got.size() - head - 4);
        // The close must be the last thing the old phone got; status frames sent while it was the
        // handheld may come before.
        ASSERT_FALSE(frames.Frames().empty());
        const webwire::InFrame& last = frames.Frames().back();
        EXPECT_TRUE(last.opcode == webwire::kClose && last.payload.size() >= 2 &&
                    (last.payload[0] << 8 | last.payload[1]) == 4002)
            << "the phone before was not closed with 4002";
        m_phone.reset();
        return;
    }
    EXPECT_FALSE(m_phone->ended) << "the admitted phone was closed by another connection: "
                                 << Describe(m_phone->received);
    EXPECT_NE(m_link->Client(), nullptr) << "the admitted phone was displaced";
}

void WebCase::IdleRound() {
    // Connections that say nothing: beyond the limit they are closed
    // unanswered, the others when their time is up.
    Pump(nullptr);
    // Places already taken lower the number of new connections that may stay open.
    const std::size_t waitingBefore = m_link->WaitingConnections();
    // Up to twice the limit, so that many rounds go past it.
    const int count = m_random.Between(1, 2 * static_cast<int>(WebLink::kMaxWaiting));
    std::vector<std::unique_ptr<Client>> idle;
    for (int i = 0; i < count; ++i) {
        idle.push_back(std::make_unique<Client>(m_port, Address()));
        ASSERT_TRUE(idle.back()->Connected());
    }
    Pump(nullptr);
    EXPECT_LE(m_link->WaitingConnections(), WebLink::kMaxWaiting);
    std::size_t open = 0;
    for (auto& client : idle) {
        client->Read();
        if (!client->ended) {
            ++open;
        } else {
            EXPECT_EQ(client->received, "") << "closed, but not unanswered";
        }
    }
    // With room for 3 and 5 connections made, 3 stay open; with 2 made, both do.
    EXPECT_EQ(open, std::min<std::size_t>(idle.size(), WebLink::kMaxWaiting - waitingBefore));
    if (m_random.Chance(50)) {
        m_owner.loop.Advance(WebConnection::kRequestMs);
        for (auto& client : idle) {
            Pump(client.get());
            EXPECT_TRUE(client->ended);
            // Those over the limit were closed without a word; one that ran out of time may get a
            // 408, but no other answer.
            if (!client->received.empty()) {
                EXPECT_TRUE(client->received.starts_with("HTTP/1.1 408 ")) << client->received;
            }
        }
    }
    idle.clear();
    ExpectNoneWaiting();
}

void WebCase::Run() {
    m_link = std::make_unique<WebLink>(&m_owner);
    // Port 0 lets the system pick a free one, so runs side by side do not collide. The number is
    // read back for the clients and the Host headers.
    ASSERT_TRUE(m_link->Open(0)) << "errno " << m_link->LastError();
    m_port = m_link->LocalPort();
    // An ASSERT leaves just the method it stands in, so the loop asks for failures itself before
    // it starts another round.
    for (int round = m_random.Between(1, 12); round > 0 && !::testing::Test::HasFailure();
         --round) {
        const int kind = m_random.Between(0, 9);
        if (kind < 4) {
            HttpRound();
            CheckOldPhone(false);
        } else if (kind < 9) {
            // Four rounds in ten are HTTP, five WebSocket and one idle. This one checks the old
            // phone itself, as it knows whether a new one was admitted.
            WebSocketRound();
        } else {
            IdleRound();
            CheckOldPhone(false);
        }
        if (m_random.Chance(5)) {
            m_link->GetPairing().ForgetPhones();
            // The tokens change lists in the same step as the link forgets them; otherwise First()
            // would count on a token that is refused.
            m_oldTokens.insert(m_oldTokens.end(), m_tokens.begin(), m_tokens.end());
            m_tokens.clear();
        }
    }
    // The link goes with its connections, or after them.
    if (m_random.Chance(50)) {
        m_phone.reset();
        Pump(nullptr);
    }
    // In half the cases a phone may still be connected here, so the link has to close with a live
    // client. The owner is still there while it does.
    m_link.reset();
    if (m_phone != nullptr) {
        m_phone->Read();
    }
}

}  // namespace

// The case lives for this one call, so nothing of a link or its pairing carries over to the next
// seed.
void FuzzWebLink(std::uint32_t seed) {
    WebCase(seed).Run();
}
