// A connection closed while one of its own handlers is still on the stack
// (inside a message box) is destroyed only after that handler has returned,
// and one that goes while its output waits takes that output with it. Run
// under AddressSanitizer or valgrind to see the difference; without
// deferral these read freed memory.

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

    // More than the loopback connection can hold while nobody reads, less
    // than the output's bound: the rest waits.
    bool WriteMuchToTheClient() {
        const std::string bytes(CLinkSocket::kMaxWaitingBytes / 4, 'z');
        for (int i = 0; i < 1000 && owner.Client()->WaitingBytes() == 0; ++i) {
            if (!owner.Client()->Write(reinterpret_cast<const std::uint8_t*>(bytes.data()),
                                       bytes.size())) {
                return false;
            }
        }
        return owner.Client()->WaitingBytes() > 0;
    }
    // Past every write's time bound: a waiting output that was left behind
    // would fail now.
    void PastTheWriteBound() { owner.loop.Advance(2 * CLinkSocket::kMaxWriteWaitMs); }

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

TEST_F(DeferredReleaseTest, AnXArrivingWhileOutputWaits) {
    ASSERT_TRUE(WriteMuchToTheClient());
    ASSERT_TRUE(first->Send("X"));
    ASSERT_TRUE(owner.PollUntil([&] { return owner.Client() == nullptr; }));
    EXPECT_EQ(owner.Received(), "X");
    EXPECT_EQ(owner.loop.WatchCount(), 1) << "the listening socket alone";
    PastTheWriteBound();
    EXPECT_TRUE(owner.host.messageBoxes.empty()) << "the output went with the connection";
}

TEST_F(DeferredReleaseTest, ANewConnectionWhileTheOldOnesOutputWaits) {
    bool written = false;
    owner.onByte = [&](std::uint8_t byte) {
        if (byte == 'S') {
            written = WriteMuchToTheClient();
        }
    };
    ASSERT_TRUE(first->Send("S"));
    ASSERT_TRUE(owner.PollUntil([&] { return written; }));
    second = Connect();
    EXPECT_TRUE(first->ClosedByPeer());
    PastTheWriteBound();
    EXPECT_TRUE(owner.writeErrors.empty());
    ASSERT_TRUE(second->Send("U"));
    EXPECT_TRUE(owner.PollUntil([&] { return owner.Received() == "SU"; }));
}

TEST_F(DeferredReleaseTest, TheLinkClosedWhileOutputWaits) {
    ASSERT_TRUE(WriteMuchToTheClient());
    owner.listen.reset();
    EXPECT_EQ(owner.loop.WatchCount(), 0);
    EXPECT_TRUE(first->ClosedByPeer());
    PastTheWriteBound();
    EXPECT_TRUE(owner.host.messageBoxes.empty());
}

TEST_F(DeferredReleaseTest, TheLinkClosedWhileAByteIsHandled) {
    owner.onByte = [&](std::uint8_t) { owner.listen.reset(); };
    ASSERT_TRUE(first->Send("ABC"));
    ASSERT_TRUE(owner.PollUntil([&] { return owner.listen == nullptr; }));
    EXPECT_EQ(owner.Received(), "A");
    EXPECT_EQ(owner.loop.WatchCount(), 0);
}

TEST_F(DeferredReleaseTest, AnXWhileTheLeaveOfAResetIsHandled) {
    // The leave of a reset connection lets a new connection in (a box of the
    // page's runs a nested loop), which then sends 'X': the reset connection
    // must not close that one's successor or be destroyed under its own
    // handler.
    owner.onLeft = [&] {
        owner.onLeft = nullptr;
        second = Connect();
        second->Send("X");
        owner.PollUntil([&] { return owner.Client() == nullptr; });
    };
    first->Reset();
    ASSERT_TRUE(owner.PollUntil([&] { return second != nullptr && owner.Client() == nullptr; }));
    owner.loop.PollIo(20);
    EXPECT_TRUE(owner.readErrors.empty());
    EXPECT_EQ(owner.leaves, 1);
    EXPECT_EQ(owner.Received(), "X") << "only the new connection's own 'X'";
    auto third = Connect();
    EXPECT_NE(owner.Client(), nullptr);
}

}  // namespace
