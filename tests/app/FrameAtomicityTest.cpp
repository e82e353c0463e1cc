// Frames stay whole on the wire: a frame sent by a handler that runs while
// another frame's write waits goes out after that frame, and a frame's
// payload goes only where its header went.
#include <stdexcept>

#include "LinkFixture.h"
#include "app/FrameQueue.h"

namespace {

TEST(FrameQueue, AFrameSentWhileAnotherIsWrittenFollowsIt) {
    FrameQueue queue;
    std::vector<std::uint8_t> written;
    bool nestedReturnedAtOnce = false;
    const FrameQueue::Writer write = [&](const FrameQueue::Frame& frame) {
        written.push_back(frame.payload[0]);
        if (frame.payload[0] == 1) {
            queue.Send({wire::FrameType::StatusWord, {2}}, write);
            queue.Send({wire::FrameType::StatusWord, {3}}, write);
            nestedReturnedAtOnce = written.size() == 1 && queue.Waiting() == 2;
        }
    };
    queue.Send({wire::FrameType::StatusWord, {1}}, write);
    EXPECT_TRUE(nestedReturnedAtOnce);
    EXPECT_EQ(written, (std::vector<std::uint8_t>{1, 2, 3}));
    EXPECT_FALSE(queue.Writing());
}

TEST(FrameQueue, AFrameForAnotherLinkIsNotHeldUpAndWaitingFramesAreBounded) {
    // While a frame of link 1 is written (a box is up inside its write),
    // link 2's frames go at once; link 1's wait, up to the bound.
    FrameQueue queue;
    std::vector<std::pair<std::uint64_t, std::uint8_t>> written;
    std::size_t queuedOfLink1 = 0;
    bool droppedPastTheBound = false;
    std::vector<std::pair<std::uint64_t, std::size_t>> reports;
    queue.SetDropReport([&](std::uint64_t link, std::size_t dropped) {
        EXPECT_FALSE(queue.Writing()) << "told once the write is over";
        reports.emplace_back(link, dropped);
    });
    const FrameQueue::Writer write = [&](const FrameQueue::Frame& frame) {
        written.emplace_back(frame.link, frame.payload[0]);
        if (frame.link == 1 && frame.payload[0] == 1) {
            queue.Send({wire::FrameType::StatusWord, {2}, 2}, write);
            const std::vector<std::uint8_t> big(1000, 9);
            while (queue.Send({wire::FrameType::NotesText, big, 1}, write)) {
                ++queuedOfLink1;
            }
            for (int i = 0; i < 4; ++i) {
                EXPECT_FALSE(queue.Send({wire::FrameType::NotesText, big, 1}, write));
            }
            droppedPastTheBound = true;
            queue.Send({wire::FrameType::StatusWord, {3}, 2}, write);
        }
    };
    queue.Send({wire::FrameType::StatusWord, {1}, 1}, write);
    ASSERT_TRUE(droppedPastTheBound);
    EXPECT_EQ(queuedOfLink1, FrameQueue::kMaxWaitingBytes / (wire::kHeaderSize + 1000));
    ASSERT_EQ(written.size(), 3 + queuedOfLink1);
    EXPECT_EQ(written[0], std::make_pair(std::uint64_t{1}, std::uint8_t{1}));
    EXPECT_EQ(written[1], std::make_pair(std::uint64_t{2}, std::uint8_t{2})) << "not held up";
    EXPECT_EQ(written[2], std::make_pair(std::uint64_t{2}, std::uint8_t{3}));
    EXPECT_EQ(written.back(), std::make_pair(std::uint64_t{1}, std::uint8_t{9}));
    EXPECT_FALSE(queue.Writing());
    EXPECT_EQ(queue.Waiting(), 0u);
    EXPECT_EQ(reports, (std::vector<std::pair<std::uint64_t, std::size_t>>{{1, 5}}))
        << "the drops of link 1 told once, with their number";
}

TEST(FrameQueue, AFailureThatEscapesDropsWhatWaitedAndLeavesTheQueueUsable) {
    FrameQueue queue;
    std::vector<std::uint8_t> written;
    const FrameQueue::Writer write = [&](const FrameQueue::Frame& frame) {
        written.push_back(frame.payload[0]);
        if (frame.payload[0] == 1) {
            queue.Send({wire::FrameType::StatusWord, {2}}, write);
            throw std::runtime_error("gone");
        }
    };
    EXPECT_THROW(queue.Send({wire::FrameType::StatusWord, {1}}, write), std::runtime_error);
    EXPECT_FALSE(queue.Writing());
    EXPECT_EQ(queue.Waiting(), 0u);
    queue.Send({wire::FrameType::StatusWord, {4}}, write);
    EXPECT_EQ(written, (std::vector<std::uint8_t>{1, 4}));
}

class FrameAtomicityTest : public LinkTest {
protected:
    void SetUp() override {
        OpenWithPages();
        Show(2);
        ConnectNet();
        ASSERT_NE(dlg->ListenSocket(), nullptr);
        first = Handheld();
    }

    std::unique_ptr<LoopbackClient> first;
};

TEST_F(FrameAtomicityTest, AFrameSentWhileAHeaderWaitsGoesOutAfterThatFrame) {
    // The header of "Ready" waits; meanwhile the handheld asks for the full
    // state, and the page sends it from the receive handler.
    dlg->duringWrite = [&](const Bytes&) {
        dlg->duringWrite = nullptr;
        first->Send(std::string(1, '\0'));
        PollUntil([&] { return !Page(2).bytes.empty(); });
    };
    dlg->SendStatusText("Ready");

    std::vector<std::string> expected{"text 'Ready'"};
    for (const std::string& frame : RecordingFullState(2)) {
        expected.push_back(frame);
    }
    EXPECT_EQ(DecodeFrames(first->Receive(12 + kRecordingFullStateBytes, 1000)), expected);
}

TEST_F(FrameAtomicityTest, SeveralFramesSentMeanwhileFollowInTheOrderTheyCame) {
    // Every frame of the full state is still whole when more come from the
    // handheld during the writes of each of its frames.
    int nested = 0;
    dlg->duringWrite = [&](const Bytes&) {
        if (++nested > 3) {
            return;
        }
        const std::size_t before = Page(2).bytes.size();
        first->Send("T");
        PollUntil([&] { return Page(2).bytes.size() > before; });
    };
    Page(2).onByte = [&](std::uint8_t byte) {
        if (byte == 'T') {
            dlg->SendNotesText("notes " + std::to_string(Page(2).bytes.size()));
        }
    };
    dlg->SendStatusText("Ready");
    EXPECT_EQ(DecodeFrames(first->Receive(12 + 3 * 14, 1000)),
              (std::vector<std::string>{"text 'Ready'", "notes 'notes 1'", "notes 'notes 2'",
                                        "notes 'notes 3'"}));
}

TEST_F(FrameAtomicityTest, APayloadGoesOnlyWhereItsHeaderWent) {
    // The handheld reconnects while a header waits: the new connection gets
    // none of that frame, only whole frames after it.
    std::unique_ptr<LoopbackClient> second;
    dlg->duringWrite = [&](const Bytes&) {
        dlg->duringWrite = nullptr;
        second = Handheld();
    };
    dlg->SendStatusText("Ready");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(first->ClosedByPeer());
    EXPECT_EQ(AskFullState(*second), RecordingFullState(2));
}

}  // namespace
