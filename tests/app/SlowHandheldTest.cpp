// A handheld that stops reading while frames are due: the program never
// waits for it, its output stays bounded, over TCP it is closed within the
// write bound (one message), a box for it stops nobody else's frames, and
// the next handheld gets only its own frames; over a pseudo-terminal the
// port stays, one message says so, and the output flows again once the
// handheld reads.
#include <algorithm>
#include <cerrno>
#include <ostream>
#include <stdexcept>

#include "LinkFixture.h"
#include "link/CLinkSocket.h"
#include "link/SerialPort.h"

namespace {

const std::string kLongText(500, 's');
constexpr std::size_t kLongFrame = 6 + 501;

int Refreshes(const std::vector<std::string>& journal) {
    return static_cast<int>(std::count(journal.begin(), journal.end(), "iTunes refresh"));
}

struct SlowCase {
    const char* name;
    bool byQueueBound;  // otherwise by the time bound
    friend void PrintTo(const SlowCase& c, std::ostream* os) { *os << c.name; }
};

class SlowTcpTest : public LinkTest, public ::testing::WithParamInterface<SlowCase> {};

TEST_P(SlowTcpTest, IsClosedWithinTheBoundAndTheNextGetsOnlyItsOwnFrames) {
    OpenWithPages();
    Show(2);
    ConnectNet();
    auto slow = Handheld("127.0.0.1", 4096);
    TakeJournal();

    // Inside the failure's box: a frame is made, then the next handheld
    // comes and asks for the full state.
    std::unique_ptr<LoopbackClient> next;
    std::vector<std::string> nextGot;
    std::string titleInBox;
    duringBox = [&] {
        duringBox = nullptr;
        titleInBox = dlg->GetWindowText();
        dlg->SendStatusWord(0x55);
        next = Handheld();
        nextGot = AskFullState(*next);
    };

    int frames = 0;
    for (; frames < 100000 && Client() != nullptr && Client()->WaitingBytes() == 0; ++frames) {
        dlg->SendStatusText(kLongText);
    }
    ASSERT_NE(Client(), nullptr);
    ASSERT_GT(Client()->WaitingBytes(), 0u);
    EXPECT_EQ(loop.NestedLoopCount(), 0) << "no write waited";
    EXPECT_EQ(loop.NowMs(), 0);

    if (GetParam().byQueueBound) {
        for (; frames < 200000 && host.messageBoxes.empty(); ++frames) {
            ASSERT_LE(Client()->WaitingBytes(), CLinkSocket::kMaxWaitingBytes);
            dlg->SendStatusText(kLongText);
        }
    } else {
        loop.Advance(CLinkSocket::kMaxWriteWaitMs);
        EXPECT_GE(Refreshes(journal), CLinkSocket::kMaxWriteWaitMs / 50 - 1)
            << "the window polled on meanwhile";
    }
    EXPECT_EQ(host.messageBoxes,
              std::vector<std::string>{"Error (" + std::to_string(ETIMEDOUT) +
                                       ") writing on network port, process "
                                       "aborted\n" +
                                       std::to_string(port) + ": Connection timed out"});
    EXPECT_TRUE(slow->ClosedByPeer(5000));
    EXPECT_EQ(titleInBox, "Deskwand - handheld left") << "closed, so gone";
    EXPECT_EQ(dlg->GetWindowText(), "Deskwand - handheld at 127.0.0.1");
    EXPECT_EQ(nextGot, RecordingFullState(2)) << "served while the box was up";
    EXPECT_EQ(next->Receive(1, 50), "") << "nothing made for another connection";
    loop.Advance(2 * CLinkSocket::kMaxWriteWaitMs);
    EXPECT_EQ(host.messageBoxes.size(), 1u);
    EXPECT_EQ(AskFullState(*next), RecordingFullState(2));
}

INSTANTIATE_TEST_SUITE_P(Bounds, SlowTcpTest,
                         ::testing::Values(SlowCase{"TimeBound", false},
                                           SlowCase{"QueueBound", true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(LinkTest, ASlowHandheldOnTheSerialPortNeverHoldsTheWindow) {
    ConnectSerialOnITunes();
    ASSERT_TRUE(LinkOpen());

    // The handheld reads nothing: the port fills, then the output waits.
    for (int i = 0; i < 100000 && dlg->SerialWaitingBytes() == 0; ++i) {
        dlg->SendStatusText(kLongText);
    }
    ASSERT_GT(dlg->SerialWaitingBytes(), 0u);
    for (std::size_t i = 0; i < 2 * kSerialMaxWaitingBytes / kLongFrame; ++i) {
        dlg->SendStatusText(kLongText);
        ASSERT_LE(dlg->SerialWaitingBytes(), kSerialMaxWaitingBytes);
    }
    EXPECT_EQ(loop.NestedLoopCount(), 0) << "no write waited";
    EXPECT_EQ(loop.NowMs(), 0);
    // Long past the time bound of several writes.
    loop.Advance(3 * kSerialWriteMsPerByte * static_cast<int>(kLongFrame));
    EXPECT_GE(Refreshes(journal), 3 * kSerialWriteMsPerByte * static_cast<int>(kLongFrame) / 50 - 1)
        << "the window polled on meanwhile";
    EXPECT_EQ(host.messageBoxes,
              std::vector<std::string>{"Error (" + std::to_string(ETIMEDOUT) +
                                       ") writing on serial port, process "
                                       "aborted\n" +
                                       pty.SlavePath() + ": Connection timed out"})
        << "one message for the same failure";
    EXPECT_GE(dlg->SerialHandle(), 0) << "the port stays open";

    // The handheld reads again: what waited goes out, then a new frame whole.
    for (int round = 0; round < 1000 && dlg->SerialWaitingBytes() > 0; ++round) {
        pty.Receive(1 << 16, 5);
        loop.PollIo(0);
    }
    ASSERT_EQ(dlg->SerialWaitingBytes(), 0u);
    pty.Receive(1 << 20, 50);
    dlg->SendStatusText("Ready");
    EXPECT_EQ(DecodeFrames(pty.Receive(12, 500)), std::vector<std::string>{"text 'Ready'"});
}

// A handheld that stops reading in the middle of a frame, long past the
// time bound of several frames, then reads again: the decoder finds only
// whole frames, the rest of the one it had begun and those made later.
TEST_F(LinkTest, ASerialHandheldThatStopsMidFrameGetsOnlyWholeFrames) {
    ConnectSerialOnITunes();
    ASSERT_TRUE(LinkOpen());
    std::vector<std::uint8_t> wire;
    const auto take = [&](int timeoutMs) {
        const std::vector<std::uint8_t> got = pty.Receive(1 << 20, timeoutMs);
        wire.insert(wire.end(), got.begin(), got.end());
    };
    for (int i = 0; i < 100000 && dlg->SerialWaitingBytes() == 0; ++i) {
        dlg->SendStatusText(kLongText);
    }
    ASSERT_GT(dlg->SerialWaitingBytes(), 0u);
    for (std::uint32_t round = 0; round < 4; ++round) {
        loop.Advance(2 * kSerialWriteMsPerByte * static_cast<int>(kLongFrame));
        dlg->SendStatusWord(round);
    }
    for (int round = 0; round < 1000 && dlg->SerialWaitingBytes() > 0; ++round) {
        take(5);
        loop.PollIo(0);
    }
    ASSERT_EQ(dlg->SerialWaitingBytes(), 0u);
    take(50);
    dlg->SendStatusText("Ready");
    const std::vector<std::uint8_t> ready = pty.Receive(12, 500);
    wire.insert(wire.end(), ready.begin(), ready.end());

    const std::vector<std::string> frames = DecodeFrames(wire);
    ASSERT_FALSE(frames.empty());
    for (std::size_t i = 0; i < frames.size(); ++i) {
        EXPECT_FALSE(frames[i].starts_with("error")) << "frame " << i << ": " << frames[i];
    }
    EXPECT_EQ(frames.back(), "text 'Ready'");
}

// A box that opens inside a tick holds the page, not the port: the
// handheld's writes never meet a full buffer meanwhile, and the page gets
// what came, up to a bound, once the box has gone.
TEST_F(LinkTest, WhileABoxIsOpenTheSerialPortIsStillRead) {
    ConnectSerialOnITunes();
    ASSERT_TRUE(LinkOpen());
    Page(2).onByte = [](std::uint8_t byte) {
        if (byte == '!') {
            throw std::runtime_error("the page failed");
        }
    };
    // Far more than the port's buffer holds.
    constexpr std::size_t kTotal = 64 * 1024;
    std::size_t written = 0;
    duringBox = [&] {
        duringBox = nullptr;
        const std::vector<std::uint8_t> keys(4096, 'k');
        for (int round = 0; round < 100000 && written < kTotal; ++round) {
            written += pty.SendNow(keys);
            loop.PollIo(1);
        }
    };
    ASSERT_TRUE(pty.Send({'!'}));
    for (int i = 0; i < 100 && host.messageBoxes.empty(); ++i) {
        loop.PollIo(5);
        Tick();
    }
    EXPECT_EQ(host.messageBoxes, std::vector<std::string>{"the page failed"});
    EXPECT_GE(written, kTotal) << "the handheld's writes met a full buffer";
    const std::size_t afterBox = Page(2).bytes.size();
    for (int i = 0; i < 10; ++i) {
        Tick();
    }
    EXPECT_GT(Page(2).bytes.size(), afterBox) << "what was held reaches the page";
    EXPECT_LE(Page(2).bytes.size(), 1 + kSerialHeldBytes + kTotal);
}

}  // namespace
