// The web link's parts without sockets: the handshake, which requests are
// answered how, the request limits and the WebSocket framing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "link/HttpRequestParser.h"
#include "link/LocalAddress.h"
#include "link/WebCrypto.h"
#include "link/WebRequestPolicy.h"
#include "link/WebResponse.h"
#include "link/WebSocketSession.h"
#include "resources/WebFiles.h"

namespace {

TEST(WebHandshake, AcceptKeyOfTheProtocolsOwnExample) {
    EXPECT_EQ(WebCrypto::WebSocketAccept("dGhlIHNhbXBsZSBub25jZQ=="),
              "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

// Runs the real parser, so a policy case must be one complete request. EXPECT is used because
// ASSERT can't stand in a function that returns a value; after a failure the test goes on with
// whatever the parser holds.
HttpRequest Parsed(const std::string& text) {
    HttpRequestParser parser;
    EXPECT_EQ(parser.Feed(text.data(), text.size()), HttpRequestParser::Status::Complete) << text;
    return parser.Request();
}

struct PolicyCase {
    const char* name;
    std::string request;
    int status;
};

// An empty origin leaves the header out altogether, which is a different case from the "null" that
// a browser may send. Connection holds a list here, so the upgrade must be found among several
// tokens.
std::string Upgrade(const std::string& host, const std::string& origin) {
    std::string text = "GET /link HTTP/1.1\r\nHost: " + host +
                       "\r\nUpgrade: websocket\r\nConnection: keep-alive, Upgrade\r\n"
                       "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
                       "Sec-WebSocket-Version: 13\r\n";
    if (!origin.empty()) {
        text += "Origin: " + origin + "\r\n";
    }
    return text + "\r\n";
}

std::string Get(const std::string& path, const std::string& host) {
    return "GET " + path + " HTTP/1.1\r\nHost: " + host + "\r\n\r\n";
}

TEST(WebRequestPolicy, HostOriginMethodAndPathCases) {
    // This machine is 192.0.2.20 (and loopback); the link is on port 6364.
    const WebRequestPolicy policy(6364, {0xC0000214});
    const std::vector<PolicyCase> cases = {
        {"page by own address", Get("/", "192.0.2.20:6364"), 200},
        {"page by loopback", Get("/", "127.0.0.1:6364"), 200},
        {"page by localhost", Get("/", "localhost:6364"), 200},
        {"localhost in capitals", Get("/", "LocalHost:6364"), 200},
        {"query ignored", Get("/?x=1", "127.0.0.1:6364"), 200},
        {"manifest", Get("/manifest.webmanifest", "127.0.0.1:6364"), 200},
        {"rebinding name", Get("/", "attacker.example:6364"), 421},
        {"rebinding name resolving here", Get("/", "127.0.0.1.nip.io:6364"), 421},
        {"localhost with trailing dot", Get("/", "localhost.:6364"), 421},
        {"address with trailing dot", Get("/", "127.0.0.1.:6364"), 421},
        {"wrong port", Get("/", "127.0.0.1:6363"), 421},
        {"no port", Get("/", "127.0.0.1"), 421},
        {"foreign address", Get("/", "192.0.2.21:6364"), 421},
        {"IPv6 literal", Get("/", "[::1]:6364"), 421},
        {"no host", "GET / HTTP/1.1\r\n\r\n", 421},
        {"two hosts", "GET / HTTP/1.1\r\nHost: 127.0.0.1:6364\r\nHost: evil:6364\r\n\r\n", 421},
        {"post", "POST / HTTP/1.1\r\nHost: 127.0.0.1:6364\r\n\r\n", 405},
        {"delete link", "DELETE /link HTTP/1.1\r\nHost: 127.0.0.1:6364\r\n\r\n", 405},
        {"unknown path", Get("/settings", "127.0.0.1:6364"), 404},
        {"path outside", Get("/../etc/passwd", "127.0.0.1:6364"), 404},
        {"upgrade", Upgrade("192.0.2.20:6364", "http://192.0.2.20:6364"), 101},
        {"upgrade by localhost", Upgrade("localhost:6364", "http://localhost:6364"), 101},
        {"upgrade without origin", Upgrade("127.0.0.1:6364", ""), 403},
        {"upgrade from another origin", Upgrade("127.0.0.1:6364", "http://evil.example"), 403},
        {"origin of another port", Upgrade("127.0.0.1:6364", "http://127.0.0.1:8080"), 403},
        {"origin of https", Upgrade("127.0.0.1:6364", "https://127.0.0.1:6364"), 403},
        {"origin null", Upgrade("127.0.0.1:6364", "null"), 403},
        {"origin of the other address", Upgrade("127.0.0.1:6364", "http://localhost:6364"), 403},
        {"link without upgrade", Get("/link", "127.0.0.1:6364"), 403},
    };
    for (const PolicyCase& c : cases) {
        EXPECT_EQ(policy.Decide(Parsed(c.request)).status, c.status) << c.name;
    }
}

TEST(HttpRequestParser, HeadersUpToTheLimitAndNotOneByteMore) {
    const std::string head = "GET / HTTP/1.1\r\nHost: 127.0.0.1:6364\r\nX: ";
    // The 4 are the closing "\r\n\r\n". The head is 41 bytes long, so the filler is the limit less
    // 45 and the whole request lands exactly on the limit.
    const std::size_t room = HttpRequestParser::kMaxHeaderBytes - head.size() - 4;
    const std::string fits = head + std::string(room, 'a') + "\r\n\r\n";
    ASSERT_EQ(fits.size(), HttpRequestParser::kMaxHeaderBytes);
    HttpRequestParser ok;
    EXPECT_EQ(ok.Feed(fits.data(), fits.size()), HttpRequestParser::Status::Complete);

    const std::string over = head + std::string(room + 1, 'a') + "\r\n\r\n";
    // Fed byte by byte, as a slow client sends it: refused at the limit.
    HttpRequestParser tooLarge;
    HttpRequestParser::Status status = HttpRequestParser::Status::Incomplete;
    std::size_t fed = 0;
    // fed grows after each Feed, the refused one included, so it ends as the number of bytes
    // given. The text is just one byte over the limit, hence the status tells a refusal from
    // running out of input, and the count shows that no earlier byte was refused.
    for (; fed < over.size() && status == HttpRequestParser::Status::Incomplete; ++fed) {
        status = tooLarge.Feed(&over[fed], 1);
    }
    EXPECT_EQ(status, HttpRequestParser::Status::TooLarge);
    EXPECT_EQ(fed, HttpRequestParser::kMaxHeaderBytes + 1);
}

TEST(HttpRequestParser, BodiesGarbageAndWhatFollowsAnUpgrade) {
    const struct {
        const char* name;
        std::string text;
        HttpRequestParser::Status status;
    } cases[] = {
        {"body", "GET / HTTP/1.1\r\nHost: a:1\r\nContent-Length: 3\r\n\r\nabc",
         HttpRequestParser::Status::Bad},
        {"chunked", "GET / HTTP/1.1\r\nHost: a:1\r\nTransfer-Encoding: chunked\r\n\r\n",
         HttpRequestParser::Status::Bad},
        {"garbage", std::string("\x16\x03\x01\x02\x00", 5), HttpRequestParser::Status::Bad},
        {"unfinished", "GET / HTTP/1.1\r\nHost: a:1\r\n", HttpRequestParser::Status::Incomplete},
    };
    // A request that announces a body is Bad, whether by length or by chunks. The garbage case
    // gives its length explicitly because its last byte is a zero, which a plain literal would
    // lose. Headers without the closing blank line are merely Incomplete.
    for (const auto& c : cases) {
        HttpRequestParser parser;
        EXPECT_EQ(parser.Feed(c.text.data(), c.text.size()), c.status) << c.name;
    }
    const std::string request = Upgrade("127.0.0.1:6364", "http://127.0.0.1:6364");
    // The two extra bytes are the start of a masked text frame of length 5. Consumed must stop
    // before them, so that they can still be read as WebSocket data.
    const std::string both = request + "\x81\x85";
    HttpRequestParser parser;
    ASSERT_EQ(parser.Feed(both.data(), both.size()), HttpRequestParser::Status::Complete);
    EXPECT_EQ(parser.Consumed(), request.size());
    EXPECT_TRUE(parser.Request().upgrade);
}

TEST(WebResponse, PageCarriesItsGuardsAndItsScriptHash) {
    const resources::WebFile* page = resources::FindWebFile("/");
    ASSERT_NE(page, nullptr);
    const std::string response = WebResponse::File(*page, "127.0.0.1:6364", true, false);
    const std::string head = response.substr(0, response.find("\r\n\r\n"));
    for (const char* header :
         {"HTTP/1.1 200 OK", "Content-Type: text/html; charset=utf-8", "Content-Encoding: gzip",
          "X-Content-Type-Options: nosniff", "Referrer-Policy: no-referrer",
          "Cache-Control: no-store", "default-src 'none'", "connect-src ws://127.0.0.1:6364;",
          "frame-ancestors 'none'", "script-src 'sha256-", "style-src 'sha256-"}) {
        EXPECT_NE(head.find(header), std::string::npos) << header;
    }
    // The 4 are the blank line that head leaves out; what remains must be as long as the
    // compressed page.
    EXPECT_EQ(response.size() - head.size() - 4, page->gzipped.size());
    // The hash is the script's own text: one changed byte would not match.
    const std::string_view body = page->body;
    // The 8 is the length of "<script>". The hash is taken over the uncompressed page, since a
    // browser checks the script after undoing the gzip encoding. Spaces and line breaks inside the
    // element count too.
    const std::size_t begin = body.find("<script>") + 8;
    const auto digest = WebCrypto::Sha256(body.substr(begin, body.find("</script>") - begin));
    EXPECT_NE(head.find("'sha256-" + WebCrypto::Base64(digest.data(), digest.size()) + "'"),
              std::string::npos);
}

// Client frames as a browser sends them: masked.
std::vector<std::uint8_t> ClientFrame(std::uint8_t opcode, const std::string& payload,
                                      bool fin = true) {
    // The top bit marks the last fragment of a message. As an example, "NN" with opcode 2 and fin
    // false becomes 02 82 01 02 03 04 4F 4C: opcode, mask bit with length 2, the key, then each 4E
    // combined with 1 and 2.
    std::vector<std::uint8_t> frame{static_cast<std::uint8_t>((fin ? 0x80 : 0) | opcode)};
    const std::uint8_t mask[4] = {1, 2, 3, 4};
    if (payload.size() < 126) {
        frame.push_back(static_cast<std::uint8_t>(0x80 | payload.size()));
    } else {
        // The value 126 says that a 16-bit length follows, high byte first: 300 is sent as 01 2C.
        // There is no 64-bit form here, so a payload must stay below 65536 bytes.
        frame.push_back(0x80 | 126);
        frame.push_back(static_cast<std::uint8_t>(payload.size() >> 8));
        frame.push_back(static_cast<std::uint8_t>(payload.size() & 0xFF));
    }
    frame.insert(frame.end(), mask, mask + 4);
    for (std::size_t i = 0; i < payload.size(); ++i) {
        frame.push_back(static_cast<std::uint8_t>(payload[i] ^ mask[i % 4]));
    }
    return frame;
}

class SessionTest : public testing::Test {
protected:
    // Declared before session, whose callback writes into it, so it is built earlier and destroyed
    // later.
    std::vector<std::uint8_t> sent;
    // Stands in for the socket: whatever the session sends is kept, and true reports it as
    // written.
    WebSocketSession session{[this](const std::uint8_t* bytes, std::size_t count) {
        sent.insert(sent.end(), bytes, bytes + count);
        return true;
    }};

    bool Feed(const std::vector<std::uint8_t>& bytes) {
        return session.Feed(bytes.data(), bytes.size());
    }
};

TEST_F(SessionTest, FragmentedMessageFedByteByByteComesOutWhole) {
    // With fin false the message stays open. The later frame has opcode 0, a continuation, so the
    // type comes from this first one and the result counts as binary.
    std::vector<std::uint8_t> bytes = ClientFrame(0x2, "NN", false);
    const auto middle = ClientFrame(0x9, "");  // a ping between the fragments
    const auto last = ClientFrame(0x0, "P");
    bytes.insert(bytes.end(), middle.begin(), middle.end());
    bytes.insert(bytes.end(), last.begin(), last.end());
    for (const std::uint8_t byte : bytes) {
        // Single bytes cut through headers, masks and payloads, so the session has to keep its
        // place between calls.
        ASSERT_TRUE(session.Feed(&byte, 1));
    }
    ASSERT_EQ(session.Messages().size(), 1u);
    EXPECT_FALSE(session.Messages().front().text);
    EXPECT_EQ(session.Messages().front().bytes, (std::vector<std::uint8_t>{'N', 'N', 'P'}));
    // The ping was answered with a pong, unmasked.
    EXPECT_EQ(sent, (std::vector<std::uint8_t>{0x8A, 0x00}));
}

TEST_F(SessionTest, MessageAtTheLimitPassesOneMoreIsClosedWith1009) {
    ASSERT_TRUE(Feed(ClientFrame(0x2, std::string(WebSocketSession::kMaxMessage, 'N'))));
    EXPECT_EQ(session.Messages().size(), 1u);
    // The message taken before is still in the list, so a size of 1 afterwards means that the
    // larger one was not added. Feed's result is left unchecked, since the close frame is what
    // counts. ClientFrame's 16-bit length requires that kMaxMessage + 1 stays below 65536.
    Feed(ClientFrame(0x2, std::string(WebSocketSession::kMaxMessage + 1, 'N')));
    EXPECT_EQ(session.Messages().size(), 1u);
    EXPECT_TRUE(session.CloseSent());
    // Guards the indexing below: a close frame has two header bytes, then its status code, high
    // byte first. 1009 is 03 F1.
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent[0], 0x88);
    EXPECT_EQ((sent[2] << 8) | sent[3], 1009);
}

TEST_F(SessionTest, UnmaskedClientFrameIsAProtocolError) {
    // The second byte is a bare length of 1 without the mask bit 0x80.
    const std::vector<std::uint8_t> unmasked = {0x82, 0x01, 'N'};
    Feed(unmasked);
    EXPECT_TRUE(session.Messages().empty());
    // Either way of ending the session is accepted, a close frame or a failure.
    EXPECT_TRUE(session.CloseSent() || session.Failed());
}

TEST_F(SessionTest, FramesGoOutAsOneBinaryMessage) {
    const std::uint8_t frames[] = {'Z', 'E', 'B', 0, 0, 4, 0, 0, 0, 1};
    ASSERT_TRUE(session.SendBinary(frames, sizeof frames));
    // Ten bytes fit the short length form, and a server doesn't mask, so the payload follows right
    // after two header bytes.
    std::vector<std::uint8_t> expected = {0x82, sizeof frames};
    expected.insert(expected.end(), frames, frames + sizeof frames);
    EXPECT_EQ(sent, expected);
}

TEST(LocalAddress, DefaultRouteElseFirstOtherElseLoopback) {
    // Laid out like Linux's /proc/net/route, with addresses in hexadecimal. The default route is
    // the line whose destination and mask are both zero, here eth0's, although it comes second.
    const std::string table =
        "Iface\tDestination\tGateway \tFlags\tRefCnt\tUse\tMetric\tMask\t\tMTU\tWindow\tIRTT\n"
        "wlan0\t000200C0\t00000000\t0001\t0\t0\t600\t00FFFFFF\t0\t0\t0\n"
        "eth0\t00000000\t010200C0\t0003\t0\t0\t100\t00000000\t0\t0\t0\n";
    EXPECT_EQ(LocalAddress::DefaultRouteInterface(table), "eth0");
    EXPECT_EQ(LocalAddress::DefaultRouteInterface("Iface\tDestination\n"), std::nullopt);
    const LocalAddress::Interfaces interfaces = {
        {"lo", 0x7F000001}, {"wlan0", 0xC0000202}, {"eth0", 0xC0000205}};
    // The interface of the default route wins although wlan0 stands before it. With no default
    // route the first interface other than loopback is taken, and loopback is left when the named
    // one isn't in the list.
    EXPECT_EQ(LocalAddress::ForPhones(interfaces, std::string("eth0")), 0xC0000205u);
    EXPECT_EQ(LocalAddress::ForPhones(interfaces, std::nullopt), 0xC0000202u);
    EXPECT_EQ(LocalAddress::ForPhones({{"lo", 0x7F000001}}, std::string("eth0")), 0x7F000001u);
}

}  // namespace
