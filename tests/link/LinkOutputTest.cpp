// The output queue of a link over a stand-in descriptor that takes as many
// bytes as the test lets it: one call per whole write, the rest in order as
// the loop finds it writable, the time bound of each write, the queue's
// bound, and a failing descriptor.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <limits>
#include <string>
#include <vector>

#include "link/LinkOutput.h"
#include "ui/ManualEventLoop.h"

namespace {

// Runs the queue on a manual loop, with a write function that the test steers. room is how many
// bytes it will still take, and failWith, when not 0, is the errno it fails with. What happens is
// recorded in calls, taken and failures.
class LinkOutputTest : public ::testing::Test {
protected:
    // Small limits keep the sums easy: 64 bytes may wait, and a write of n bytes has n * 20 ms to
    // get out.
    static constexpr std::size_t kBound = 64;
    static constexpr int kMsPerByte = 20;

    void SetUp() override { ASSERT_EQ(::pipe(pipe), 0); }
    void TearDown() override {
        // The queue goes before the pipe is closed, since it may still have the write end watched
        // in the loop.
        output.reset();
        ::close(pipe[0]);
        ::close(pipe[1]);
    }

    // The write end of an empty pipe stands for a descriptor that is always
    // writable; what it takes is up to the test.
    LinkOutput& Output() {
        // Replaces any earlier queue and must be called before Write, which uses the pointer
        // unchecked.
        output = std::make_unique<LinkOutput>(
            loop, pipe[1],
            LinkOutput::Limits{kBound, kMsPerByte, 0, std::numeric_limits<int>::max()},
            [this](const std::uint8_t* bytes, std::size_t count) -> long {
                // Records how many bytes were offered, not how many were taken, and does so for
                // failing calls too.
                calls.push_back(count);
                if (failWith != 0) {
                    errno = failWith;
                    return -1;
                }
                // A partial write, as a nonblocking descriptor does it: with room 3 and 6 bytes
                // offered, 3 are taken and room falls to 0. With no room left, the call fails with
                // EAGAIN, which means "later" and is no failure.
                const std::size_t n = std::min(count, room);
                room -= n;
                taken.append(bytes, bytes + n);
                if (n == 0) {
                    errno = EAGAIN;
                    return -1;
                }
                return static_cast<long>(n);
            },
            [this](int error) { failures.push_back(error); });
        return *output;
    }
    bool Write(const std::string& bytes, bool more = false) {
        return output->Write(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size(),
                             more);
    }

    ui::ManualEventLoop loop;
    int pipe[2] = {-1, -1};
    std::unique_ptr<LinkOutput> output;
    std::size_t room = std::numeric_limits<std::size_t>::max();
    int failWith = 0;
    std::vector<std::size_t> calls;
    std::string taken;
    std::vector<int> failures;
};

TEST_F(LinkOutputTest, AHeaderWaitsForItsPayloadAndBothGoInOneCall) {
    Output();
    // The length is given because the header contains a zero byte, at which a plain C string would
    // end.
    const std::string header("ZEB\x01\x00\x02", 6);
    EXPECT_TRUE(Write(header, true));
    EXPECT_TRUE(calls.empty());
    loop.PollIo(0);
    EXPECT_TRUE(calls.empty()) << "a header alone never goes";
    EXPECT_TRUE(Write("OK"));
    // A single call with 8 bytes: 6 of the header and 2 of the payload.
    EXPECT_EQ(calls, std::vector<std::size_t>{8});
    EXPECT_EQ(taken, header + "OK");
    EXPECT_EQ(output->Waiting(), 0u);
    EXPECT_EQ(loop.WatchCount(), 0);
}

// Of "abcdef", "abc" goes at once; "def" and "gh" make the 5 bytes that wait. Room for 2 lets "de"
// out on the next readiness, and the last one takes "fgh", across the border between the two
// writes.
TEST_F(LinkOutputTest, WhatIsNotTakenGoesOutInOrderAsTheDescriptorTakesIt) {
    Output();
    room = 3;
    EXPECT_TRUE(Write("abcdef"));
    EXPECT_TRUE(Write("gh"));
    EXPECT_EQ(taken, "abc");
    EXPECT_EQ(output->Waiting(), 5u);
    EXPECT_EQ(loop.WatchCount(), 1) << "watched while bytes wait";
    room = 2;
    loop.PollIo(0);
    room = 100;
    loop.PollIo(0);
    EXPECT_EQ(taken, "abcdefgh");
    EXPECT_EQ(output->Sent(), 8u);
    EXPECT_EQ(loop.WatchCount(), 0);
    EXPECT_TRUE(failures.empty());
}

// A write not out within its bound fails. The other side must never read
// the next write as the rest of a started one: a started write stays whole
// and the whole writes behind it go; one not started goes itself.
TEST_F(LinkOutputTest, AWriteNotOutWithinItsBoundFailsAndNoWriteIsCut) {
    const struct {
        const char* name;
        std::size_t roomAtFirst;
        std::size_t waitingAfter;
        const char* takenAtLast;
    } cases[] = {
        {"started", 2, 3,
         "abcde"
         "pq"},
        {"not started", 0, 3,
         "xyz"
         "pq"},
    };
    for (const auto& c : cases) {
        Output();
        failures.clear();
        taken.clear();
        room = c.roomAtFirst;
        EXPECT_TRUE(Write("abcde")) << c.name;  // 100 ms
        EXPECT_TRUE(Write("xyz")) << c.name;    // 60 ms, counted from when it is first in line
        room = 0;
        loop.Advance(5 * kMsPerByte - 1);
        EXPECT_TRUE(failures.empty()) << c.name;
        loop.Advance(1);
        EXPECT_EQ(failures, std::vector<int>{ETIMEDOUT}) << c.name;
        EXPECT_EQ(output->Waiting(), c.waitingAfter) << c.name;
        EXPECT_TRUE(Write("pq")) << c.name;
        room = 100;
        loop.PollIo(0);
        EXPECT_EQ(taken, c.takenAtLast) << c.name;
        loop.Advance(1000);
        EXPECT_EQ(failures.size(), 1u) << c.name;
    }
}

// A large message bound by its own time, not its size: it has that long,
// and the write behind it gets its own bound once it is first in line. Once
// everything has gone out as the descriptor took it, the owner is told.
TEST_F(LinkOutputTest, AWriteBoundByItsOwnTimeAndTheDrainedSignal) {
    Output();
    int drained = 0;
    output->OnDrained([&] { ++drained; });
    room = 1;
    EXPECT_TRUE(Write("large", true));
    output->BoundLastWrite(1000);  // its size alone would give it 100 ms
    EXPECT_TRUE(Write("!"));
    EXPECT_TRUE(Write("ab"));  // 40 ms once first in line
    room = 0;
    loop.Advance(999);
    EXPECT_TRUE(failures.empty()) << "failed within its own bound";
    EXPECT_EQ(drained, 0);
    room = 5;
    loop.PollIo(0);
    EXPECT_EQ(taken, "large!");
    EXPECT_EQ(drained, 0) << "told while a write still waits";
    room = 0;
    loop.Advance(39);
    EXPECT_TRUE(failures.empty());
    loop.Advance(1);
    EXPECT_EQ(failures, std::vector<int>{ETIMEDOUT})
        << "the write behind kept the large one's bound";

    failures.clear();
    taken.clear();
    room = 0;
    EXPECT_TRUE(Write("cd"));
    room = 100;
    loop.PollIo(0);
    EXPECT_EQ(taken, "cd");
    EXPECT_EQ(drained, 1);
    EXPECT_TRUE(Write("ef"));
    EXPECT_EQ(drained, 1) << "told of a write that went out at once";
}

// 54 bytes wait, and the held header brings that to 60, which fits in 64. The payload of 5 would
// make 65, so it is refused and the 6 header bytes are taken back too; a header left behind would
// be read together with whatever is written next.
TEST_F(LinkOutputTest, PastTheBoundAWriteFailsAtOnceAndTakesItsHeaderWithIt) {
    Output();
    room = 0;
    EXPECT_TRUE(Write(std::string(kBound - 10, 'a')));
    EXPECT_TRUE(Write("HEADER", true));
    EXPECT_FALSE(Write(std::string(5, 'p'))) << "header and payload do not fit";
    EXPECT_EQ(output->Error(), ETIMEDOUT);
    EXPECT_EQ(output->Waiting(), kBound - 10) << "what waited before stays";
    EXPECT_TRUE(Write("b"));
    room = 1000;
    loop.PollIo(0);
    EXPECT_EQ(taken, std::string(kBound - 10, 'a') + "b");
    EXPECT_TRUE(failures.empty()) << "a failure in the write is the writer's to tell";
}

// The error reaches the owner by one way only: through the callback when it comes from the loop,
// or through the false result and Error() when it comes from the write itself. In both cases the
// queue is empty afterwards and the descriptor is no longer watched.
TEST_F(LinkOutputTest, ADescriptorThatFailsDropsEverythingWaiting) {
    struct Case {
        const char* name;
        bool whileWaiting;  // the failure comes on a later readiness
    };
    for (const Case c : {Case{"in the write", false}, Case{"while bytes wait", true}}) {
        SCOPED_TRACE(c.name);
        failures.clear();
        taken.clear();
        failWith = 0;
        // No room, so "abc" is accepted but stays waiting, and there is something to drop when the
        // failure comes.
        room = 0;
        Output();
        EXPECT_TRUE(Write("abc"));
        failWith = EIO;
        if (c.whileWaiting) {
            loop.PollIo(0);
            EXPECT_EQ(failures, std::vector<int>{EIO});
        } else {
            EXPECT_FALSE(Write("d"));
            EXPECT_EQ(output->Error(), EIO);
            EXPECT_TRUE(failures.empty());
        }
        EXPECT_EQ(output->Waiting(), 0u);
        EXPECT_EQ(loop.WatchCount(), 0);
    }
}

}  // namespace
