// A connection closed while one of its own handlers is still on the stack
// (inside a message box or a waiting write) is destroyed only after that
// handler has returned. Run under AddressSanitizer or valgrind to see the
// difference; without deferral these read freed memory.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "link/LinkTestOwner.h"
#include "link/LoopbackClient.h"

namespace {

class DeferredReleaseTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(owner.Listen());
        first = Connect();
    }

    std::unique_ptr<LoopbackClient> Connect(int receiveBuffer = 4096) {
        CLinkSocket* before = owner.Client();
        auto client = std::make_unique<LoopbackClient>(owner.Port(), "127.0.0.1", receiveBuffer);
        EXPECT_TRUE(owner.PollUntil([&] { return owner.Client() && owner.Client() != before; }));
        return client;
    }

    // More than the loopback connection can hold while nobody reads.
    bool WriteMuchToTheClient() {
        const std::string bytes(16 << 20, 'z');
        return owner.Client()->Write(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                     bytes.size());
    }

    LinkTestOwner owner;
    std::unique_ptr<LoopbackClient> first;
    std::unique_ptr<LoopbackClient> second;
};

TEST_F(DeferredReleaseTest, ANewConnectionAcceptedDuringAMessageBoxOfAByteHandler) {
    owner.onByte = [&](std::uint8_t byte) {
        if (byte == 'A') {
            owner.host.MessageBox(&owner.window, "a page's message");
        }
    };
    owner.host.duringMessageBox = [&] { second = Connect(); };
    ASSERT_TRUE(first->Send("AB"));
    ASSERT_TRUE(owner.PollUntil([&] { return second != nullptr; }));
    owner.loop.PollIo(20);

    // 'B' went with the replaced connection; the new one carries on.
    EXPECT_EQ(owner.Received(), "A");
    EXPECT_TRUE(first->ClosedByPeer());
    owner.host.duringMessageBox = nullptr;
    ASSERT_TRUE(second->Send("C"));
    EXPECT_TRUE(owner.PollUntil([&] { return owner.Received() == "AC"; }));
}

TEST_F(DeferredReleaseTest, AnXArrivingDuringAWaitingWrite) {
    owner.loop.QueueNestedAction([&] { first->Send("X"); });
    const std::int64_t start = owner.loop.NowMs();
    EXPECT_TRUE(WriteMuchToTheClient()) << "a connection that ended is not a failed send";
    EXPECT_LT(owner.loop.NowMs() - start, CLinkSocket::kMinWriteWaitMs);
    EXPECT_EQ(owner.Client(), nullptr);
    EXPECT_EQ(owner.Received(), "X");
    EXPECT_TRUE(owner.host.messageBoxes.empty());
}

TEST_F(DeferredReleaseTest, ANewConnectionDuringAWriteMadeFromAByteHandler) {
    bool written = false;
    owner.onByte = [&](std::uint8_t byte) {
        if (byte == 'S') {
            owner.loop.QueueNestedAction(
                [&] { second = std::make_unique<LoopbackClient>(owner.Port(), "127.0.0.1"); });
            written = WriteMuchToTheClient();
        }
    };
    ASSERT_TRUE(first->Send("ST"));
    ASSERT_TRUE(owner.PollUntil([&] { return second != nullptr && owner.Client() != nullptr; }));
    owner.loop.PollIo(20);
    EXPECT_TRUE(written);
    EXPECT_EQ(owner.Received(), "S");
    ASSERT_TRUE(second->Send("U"));
    EXPECT_TRUE(owner.PollUntil([&] { return owner.Received() == "SU"; }));
}

TEST_F(DeferredReleaseTest, TheLinkClosedDuringAWaitingWrite) {
    owner.loop.QueueNestedAction([&] { owner.listen.reset(); });
    EXPECT_TRUE(WriteMuchToTheClient());
    EXPECT_EQ(owner.loop.WatchCount(), 0);
    EXPECT_TRUE(first->ClosedByPeer());
}

TEST_F(DeferredReleaseTest, TheLinkClosedWhileAByteIsHandled) {
    owner.onByte = [&](std::uint8_t) { owner.listen.reset(); };
    ASSERT_TRUE(first->Send("ABC"));
    ASSERT_TRUE(owner.PollUntil([&] { return owner.listen == nullptr; }));
    EXPECT_EQ(owner.Received(), "A");
    EXPECT_EQ(owner.loop.WatchCount(), 0);
}

TEST_F(DeferredReleaseTest, AnXWhileTheReceiveErrorMessageIsUp) {
    // The message box of a receive error lets a new connection in, which
    // then sends 'X': the failed connection must not close that one's
    // successor or be destroyed under its own handler.
    owner.host.duringMessageBox = [&] {
        owner.host.duringMessageBox = nullptr;
        second = Connect();
        second->Send("X");
        owner.PollUntil([&] { return owner.Client() == nullptr; });
    };
    first->Reset();
    ASSERT_TRUE(owner.PollUntil([&] { return second != nullptr && owner.Client() == nullptr; }));
    owner.loop.PollIo(20);
    EXPECT_EQ(owner.readErrors.size(), 1u);
    EXPECT_EQ(owner.Received(), "X") << "only the new connection's own 'X'";
    auto third = Connect();
    EXPECT_NE(owner.Client(), nullptr);
}

}  // namespace
