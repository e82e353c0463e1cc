// One connection of the web link over loopback, on the manual event loop:
// what it does with the bytes of one receive.
#include <gtest/gtest.h>

#include <string>

#include "link/LinkTestOwner.h"
#include "link/LoopbackClient.h"
#include "link/WebLink.h"

namespace {

std::string Upgrade(std::uint16_t port) {
    const std::string host = "127.0.0.1:" + std::to_string(port);
    return "GET /link HTTP/1.1\r\nHost: " + host + "\r\nOrigin: http://" + host +
           "\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Version: 13\r\n"
           "Sec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n\r\n";
}

// A frame as a browser sends it, masked with a zero key, or not masked.
std::string Frame(std::uint8_t opcode, const std::string& payload, bool masked = true) {
    std::string frame{static_cast<char>(0x80 | opcode),
                      static_cast<char>((masked ? 0x80 : 0) | payload.size())};
    if (masked) {
        frame += std::string(4, '\0');
    }
    return frame + payload;
}

TEST(WebConnection, AnAnswerThatComesWithTheSessionsEndAdmitsNobody) {
    // The right secret, then a frame that breaks the protocol, in one
    // receive: the session is over before the answer is looked at.
    LinkTestOwner owner;
    WebLink link(&owner);
    ASSERT_TRUE(link.Open(0));
    const std::string secret = link.GetPairing().Secret();
    owner.host.QueueYesNo(true);
    LoopbackClient phone(link.LocalPort());
    ASSERT_TRUE(phone.Send(Upgrade(link.LocalPort()) +
                           Frame(0x1, "{\"secret\":\"" + secret + "\"}") + Frame(0x2, "N", false)));
    std::string got;
    ASSERT_TRUE(owner.PollUntil([&] {
        got += phone.Receive(4096, 0);
        return got.find("\x88\x02\x03\xEA") != std::string::npos;
    })) << "waited for the close with 1002; got "
        << got.size() << " bytes";
    EXPECT_TRUE(owner.host.questions.empty()) << owner.host.questions.front();
    EXPECT_EQ(link.Client(), nullptr);
    EXPECT_EQ(got.find("admitted"), std::string::npos);
    EXPECT_EQ(link.GetPairing().Secret(), secret) << "the secret was used up for nobody";
    EXPECT_EQ(link.GetPairing().PairedPhones(), 0u);
}

TEST(WebConnection, ARefusalOfAHeadRequestHasNoBody) {
    // A body after the head of a HEAD answer would be read as the next
    // answer; a GET's refusal keeps its text.
    LinkTestOwner owner;
    WebLink link(&owner);
    ASSERT_TRUE(link.Open(0));
    const std::string port = std::to_string(link.LocalPort());
    const struct {
        std::string request;
        std::string status;
        bool body;
    } cases[] = {
        {"HEAD /settings HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", "404", false},
        {"HEAD / HTTP/1.1\r\nHost: attacker.example:" + port + "\r\n\r\n", "421", false},
        {"GET /settings HTTP/1.1\r\nHost: 127.0.0.1:" + port + "\r\n\r\n", "404", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.request);
        LoopbackClient client(link.LocalPort());
        ASSERT_TRUE(client.Send(c.request));
        std::string got;
        ASSERT_TRUE(owner.PollUntil([&] {
            got += client.Receive(65536, 0);
            return got.find("\r\n\r\n") != std::string::npos;
        })) << "waited for the head of the answer";
        // The link has closed: the rest, if any, is there already.
        got += client.Receive(65536, 2000);
        EXPECT_TRUE(got.starts_with("HTTP/1.1 " + c.status + " ")) << got;
        const std::string body = got.substr(got.find("\r\n\r\n") + 4);
        EXPECT_EQ(!body.empty(), c.body) << body;
        EXPECT_NE(got.find("Content-Length: "), std::string::npos);
    }
}

}  // namespace
