#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "link/LinkTestOwner.h"
#include "link/LoopbackClient.h"
#include "link/NetworkLink.h"
#include "support/LoopbackPort.h"

namespace {

// Bytes without 'X', in a pattern that shows any loss or reordering.
std::string Pattern(std::size_t count) {
    std::string bytes(count, '\0');
    for (std::size_t i = 0; i < count; ++i) {
        // Each row of 26 bytes holds every letter once, and the next row starts one letter later:
        // index 0 gives 'a', 1 gives 'h', and 26 gives (182 + 1) % 26 = 1, 'b'. The text repeats
        // only after 676 bytes, so a lost or swapped piece shifts what follows.
        bytes[i] = static_cast<char>('a' + (i * 7 + i / 26) % 26);
    }
    return bytes;
}

class NetworkLinkTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(owner.Listen()); }

    // Connects a client and waits until the link has accepted it.
    std::unique_ptr<LoopbackClient> Connect(int receiveBuffer = 0) {
        // Taken before the connect, so that replacing an existing client counts as a change and
        // the old one is not mistaken for the new.
        CLinkSocket* before = owner.Client();
        auto client = std::make_unique<LoopbackClient>(owner.Port(), "127.0.0.1", receiveBuffer);
        EXPECT_TRUE(client->Connected());
        EXPECT_TRUE(owner.PollUntil([&] { return owner.Client() && owner.Client() != before; }));
        return client;
    }

    LinkTestOwner owner;
};

TEST(NetworkLinkOpen, PortHeldByAnotherListenerShows9005) {
    struct Case {
        const char* name;
        bool reuseAddress;
    };
    for (const Case c : {Case{"plain listener", false}, Case{"listener with SO_REUSEADDR", true}}) {
        fixtures::ForeignListener other(c.reuseAddress);
        LinkTestOwner owner;
        EXPECT_EQ(OpenNetworkLink(owner, other.Port()), nullptr) << c.name;
        ASSERT_EQ(owner.host.messageBoxes.size(), 1u) << c.name;
        EXPECT_EQ(
            owner.host.messageBoxes[0],
            "Error opening IP port\n" + std::to_string(other.Port()) + ": Address already in use")
            << c.name;
        EXPECT_EQ(owner.loop.WatchCount(), 0) << c.name;
    }
}

TEST(NetworkLinkOpen, ARestartedLinkListensAgainOnTheSamePort) {
    // The link closes the connection first, which leaves the port in
    // TIME_WAIT: only SO_REUSEADDR lets the next link bind it at once.
    std::uint16_t port = 0;
    {
        LinkTestOwner first;
        ASSERT_TRUE(first.Listen());
        port = first.Port();
        LoopbackClient client(port);
        ASSERT_TRUE(first.PollUntil([&] { return first.Client() != nullptr; }));
        // The link goes while the client is still open, which makes the link's end the one that
        // closes first. The client's own close follows at the end of the block.
        first.listen.reset();
        EXPECT_TRUE(client.ClosedByPeer());
    }
    LinkTestOwner second;
    EXPECT_NE(OpenNetworkLink(second, port), nullptr);
    EXPECT_TRUE(second.host.messageBoxes.empty());
}

TEST_F(NetworkLinkTest, ASecondClientReplacesTheFirst) {
    auto first = Connect();
    ASSERT_TRUE(first->Send("A"));
    // Reading "A" before the second client connects fixes the order, so "AB" below does not depend
    // on timing.
    ASSERT_TRUE(owner.PollUntil([&] { return owner.Received() == "A"; }));

    auto second = Connect();
    EXPECT_TRUE(first->ClosedByPeer());
    ASSERT_TRUE(second->Send("B"));
    EXPECT_TRUE(owner.PollUntil([&] { return owner.Received() == "AB"; }));
    EXPECT_TRUE(owner.host.messageBoxes.empty());
}

TEST_F(NetworkLinkTest, BytesAfterXInOneBatchAreDiscarded) {
    auto client = Connect();
    ASSERT_TRUE(client->Send("AXB"));
    ASSERT_TRUE(owner.PollUntil([&] { return owner.Client() == nullptr; }));
    // The connection is already gone here; the extra round gives a "B" that was wrongly kept the
    // chance to turn up.
    owner.loop.PollIo(50);
    EXPECT_EQ(owner.Received(), "AX");
    EXPECT_TRUE(client->ClosedByPeer());

    // Still listening: the handheld's next connection is accepted as before.
    auto next = Connect();
    ASSERT_TRUE(next->Send("C"));
    EXPECT_TRUE(owner.PollUntil([&] { return owner.Received() == "AXC"; }));
}

TEST_F(NetworkLinkTest, AResetIsALeaveWithoutAnError) {
    auto client = Connect();
    client->Reset();
    ASSERT_TRUE(owner.PollUntil([&] { return owner.Client() == nullptr; }));
    EXPECT_TRUE(owner.readErrors.empty());
    EXPECT_TRUE(owner.host.messageBoxes.empty());
    EXPECT_EQ(owner.Received(), "") << "gone without 'X'";
    EXPECT_EQ(owner.loop.WatchCount(), 1);  // the listening socket alone
}

TEST_F(NetworkLinkTest, ABurstIsHandedOnInOrderInSlicesWithTheLoopRunningBetween) {
    auto client = Connect();
    const std::string sent = Pattern(3 * 4096 + 123);
    ASSERT_TRUE(client->Send(sent));
    int notifications = 0;
    // The round limit ends the loop if bytes get lost; the comparison after it then reports the
    // failure.
    for (int round = 0; round < 5000 && owner.bytes.size() < sent.size(); ++round) {
        const std::size_t before = owner.bytes.size();
        owner.loop.PollIo(10);
        const std::size_t batch = owner.bytes.size() - before;
        // One PollIo may grow the owner's bytes by one slice at most, which leaves other work in
        // the loop its turn during a long burst.
        EXPECT_LE(batch, CLinkSocket::kReceiveSlice) << "one readiness, one slice";
        notifications += batch > 0 ? 1 : 0;
    }
    EXPECT_EQ(owner.Received(), sent);
    // The division drops a partial last slice, so this is a lower bound. With a slice of 4096
    // bytes, for instance, the 12411 bytes sent would need at least 3 notifications.
    EXPECT_GE(notifications, static_cast<int>(sent.size() / CLinkSocket::kReceiveSlice));
}

TEST_F(NetworkLinkTest, APeerThatClosesWithoutXIsReleasedAtOnceAndQuietly) {
    auto client = Connect();
    ASSERT_TRUE(client->Send("AB"));
    client->Close();
    // An orderly close is not an error: unlike a reset it adds no 'X' and shows no message.
    ASSERT_TRUE(owner.PollUntil([&] { return owner.Client() == nullptr; }));
    EXPECT_EQ(owner.Received(), "AB") << "what came before the close, and no 'X'";
    EXPECT_TRUE(owner.host.messageBoxes.empty());
    EXPECT_EQ(owner.loop.WatchCount(), 1) << "the listening socket alone";

    auto next = Connect();
    ASSERT_TRUE(next->Send("C"));
    EXPECT_TRUE(owner.PollUntil([&] { return owner.Received() == "ABC"; }));
}

TEST_F(NetworkLinkTest, WritesReachTheClientAndAReleasedOutputSendsNothing) {
    auto client = Connect();
    const std::uint8_t frame[] = {'Z', 'E', 'B', 1, 0, 3, 'O', 'K', 0};
    ASSERT_TRUE(owner.Client()->Write(frame, sizeof frame));
    // The frame holds zero bytes, so the expected string is built from a pointer range; built from
    // a plain character pointer it would end at the first zero.
    EXPECT_EQ(client->Receive(sizeof frame), std::string(frame, frame + sizeof frame));

    owner.Client()->CloseOutput();
    // After CloseOutput a write still reports success but its bytes are dropped, so a caller need
    // not check for a released output first.
    EXPECT_TRUE(owner.Client()->Write(frame, sizeof frame));
    EXPECT_EQ(client->Receive(1, 100), "");
}

TEST_F(NetworkLinkTest, AWriteTheSocketCannotTakeAtOnceGoesOutAsTheLoopRuns) {
    // A small receive buffer at the client makes the socket fill up after few writes.
    auto client = Connect(4096);
    CLinkSocket* link = owner.Client();
    // Writes until the socket takes no more, so that the last one waits.
    const std::string chunk = Pattern(CLinkSocket::kMaxWaitingBytes / 4);
    std::string sent;
    // It stops at the first write that leaves bytes waiting. A chunk is a quarter of the queue's
    // bound, so what that write leaves over cannot pass the bound and fail it.
    for (int i = 0; i < 1000 && link->WaitingBytes() == 0; ++i) {
        ASSERT_TRUE(link->Write(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size()));
        sent += chunk;
    }
    ASSERT_GT(link->WaitingBytes(), 0u);
    EXPECT_EQ(owner.loop.NestedLoopCount(), 0) << "the writes returned without waiting";
    EXPECT_EQ(owner.loop.NowMs(), 0);

    std::string got;
    // Receive blocks while the link needs the loop to run, so the reading has its own thread. Only
    // that thread touches got until the join.
    std::thread reader([&] { got = client->Receive(sent.size(), 5000); });
    owner.PollUntil([&] { return link->WaitingBytes() == 0; });
    reader.join();
    // Comparing inside EXPECT_TRUE keeps a failure message to the two lengths instead of printing
    // both texts.
    EXPECT_TRUE(got == sent) << "received " << got.size() << " of " << sent.size() << " bytes";
    // The two watches are the listening socket and the client's reads.
    EXPECT_EQ(owner.loop.WatchCount(), 2) << "no write watch once everything is out";
}

// A handheld that stops reading: what it does not take waits, bounded, and
// the connection is closed once a write has waited its time or the output
// would pass its bound. The loop never waits for it.
struct SlowReaderCase {
    const char* name;
    // After the socket's buffers are full: what makes the write fail.
    std::function<void(LinkTestOwner&, CLinkSocket&)> then;
    // True when Write itself returns false, so the caller already knows and writeErrors stays
    // empty. False when the failure comes later from the loop's clock and is reported through
    // writeErrors.
    bool failsInTheWrite;
};

TEST_F(NetworkLinkTest, APeerThatStopsReadingIsClosedWithinTheWriteBound) {
    const SlowReaderCase cases[] = {
        {"time bound",
         [](LinkTestOwner& o, CLinkSocket&) {
             // Stopping 1 ms short of the limit and then adding 1 ms pins the moment of the
             // failure from both sides.
             o.loop.Advance(CLinkSocket::kMinWriteWaitMs - 1);
             EXPECT_TRUE(o.writeErrors.empty()) << "not yet";
             o.loop.Advance(1);
         },
         false},
        {"queue bound",
         [](LinkTestOwner&, CLinkSocket& link) {
             // Some bytes are waiting already, so as many again as the whole bound must go past
             // it.
             const std::string more = Pattern(CLinkSocket::kMaxWaitingBytes);
             EXPECT_FALSE(
                 link.Write(reinterpret_cast<const std::uint8_t*>(more.data()), more.size()));
         },
         true},
    };
    for (const SlowReaderCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one owner, so the records of the case before have to go.
        owner.host.messageBoxes.clear();
        owner.writeErrors.clear();
        auto client = Connect(4096);
        CLinkSocket* link = owner.Client();
        const std::string chunk = Pattern(100);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(chunk.data());
        // Small chunks keep the queue far below its bound, so that these writes succeed and only
        // the step in then can cause the failure.
        for (int i = 0; i < 100000 && link->WaitingBytes() == 0; ++i) {
            ASSERT_TRUE(link->Write(bytes, chunk.size()));
        }
        ASSERT_GT(link->WaitingBytes(), 0u);
        c.then(owner, *link);

        EXPECT_EQ(link->LastError(), ETIMEDOUT);
        EXPECT_FALSE(link->HasOutput());
        EXPECT_EQ(owner.Client(), nullptr) << "closed, not kept open";
        EXPECT_TRUE(client->ClosedByPeer());
        EXPECT_EQ(owner.writeErrors,
                  c.failsInTheWrite ? std::vector<int>{} : std::vector<int>{ETIMEDOUT});
        EXPECT_LE(owner.host.messageBoxes.size(), 1u);
        EXPECT_EQ(owner.loop.NestedLoopCount(), 0);
        EXPECT_EQ(owner.loop.WatchCount(), 1) << "the listening socket alone";
    }
}

TEST_F(NetworkLinkTest, AWriteToAVanishedPeerFailsWithoutKillingTheProcess) {
    // Neither end is read: the writes are what find it (a SIGPIPE would end
    // the test here). A peer that closed or reset is no failure: its output
    // just ends, and a reset is the handheld's leave.
    struct Case {
        const char* name;
        bool reset;
    };
    const Case cases[] = {{"closed", false}, {"reset", true}};
    for (const Case& c : cases) {
        const int leaves = owner.leaves;
        auto client = Connect();
        CLinkSocket* link = owner.Client();
        c.reset ? client->Reset() : client->Close();
        const std::string chunk = Pattern(1000);
        bool written = true;
        for (int i = 0; i < 100 && written && link->HasOutput(); ++i) {
            written =
                link->Write(reinterpret_cast<const std::uint8_t*>(chunk.data()), chunk.size());
            ::usleep(1000);
        }
        EXPECT_FALSE(link->HasOutput()) << c.name;
        EXPECT_TRUE(written) << c.name;
        EXPECT_EQ(link->IsOpen(), !c.reset) << c.name << ": a reset releases it at once";
        EXPECT_EQ(owner.leaves, leaves + (c.reset ? 1 : 0)) << c.name;
    }
    EXPECT_TRUE(owner.host.messageBoxes.empty());
    EXPECT_TRUE(owner.writeErrors.empty());
}

TEST_F(NetworkLinkTest, AnyBurstAndAnyDropLeaveTheListeningSocketWorking) {
    // Every byte value, in bursts, with connections dropped in every way.
    std::string all;
    for (int b = 0; b < 256; ++b) {
        all += static_cast<char>(b);
    }
    for (int round = 0; round < 6; ++round) {
        auto client = Connect();
        // Rounds 0 to 2 start at byte 0, 40 and 80 and so still contain 'X' (88), which makes the
        // link end the connection. Rounds 3 to 5 start at 120 or later and have none.
        client->Send(all.substr(round * 40) + Pattern(5000));
        // Rounds 2 and 5 do neither: the client stays open while the loop runs and is closed by
        // its destructor.
        if (round % 3 == 0) {
            client->Reset();
        } else if (round % 3 == 1) {
            client->Close();
        }
        for (int i = 0; i < 20; ++i) {
            owner.loop.PollIo(2);
        }
    }
    auto last = Connect();
    // How many bytes the earlier rounds left varies with the drops, so only the growth by one is
    // checked.
    const std::size_t before = owner.bytes.size();
    ASSERT_TRUE(last->Send("N"));
    EXPECT_TRUE(owner.PollUntil([&] { return owner.bytes.size() == before + 1; }));
    EXPECT_EQ(owner.bytes.back(), 'N');
}

}  // namespace
