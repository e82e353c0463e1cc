// The manual loop keeps the event loop's contract: posted messages come
// after the posting handler, in order, and never to a window that is gone;
// timers tick only while set.
#include <gtest/gtest.h>

#include <memory>

#include "ui/Desktop.h"
#include "ui/ManualEventLoop.h"
#include "ui/ProbeWindow.h"
#include "ui/RecordingHost.h"

namespace {

// Messages from WM_USER up are free for a program's own use, so these cannot be mistaken for
// system messages such as WM_TIMER.
constexpr std::uint32_t kFirst = ui::WM_USER + 10;
constexpr std::uint32_t kSecond = ui::WM_USER + 11;
constexpr std::uint32_t kThird = ui::WM_USER + 12;
// Never sent or posted: the first test puts it into the received list by hand to mark the end of
// the handler.
constexpr std::uint32_t kHandlerDone = ui::WM_USER + 99;

class ManualLoopTest : public testing::Test {
protected:
    ManualLoopTest() { window.Create(desktop); }

    std::vector<std::uint32_t> Received() const {
        std::vector<std::uint32_t> ids;
        for (const ui::Message& m : window.received) {
            ids.push_back(m.message);
        }
        return ids;
    }

    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop{loop, host};
    ProbeWindow window;
};

TEST_F(ManualLoopTest, PostedMessagesComeAfterThePostingHandlerInPostingOrder) {
    // The probe window records a message before it calls onMessage, so kFirst stands in front of
    // whatever the handler adds.
    window.onMessage = [&](const ui::Message& m) {
        if (m.message == kFirst) {
            window.PostMessage(kSecond, 1, 2);
            window.PostMessage(kThird);
            window.received.push_back({kHandlerDone});
        }
    };
    // SendMessage() runs the handler before it returns, while the two messages posted inside it
    // still wait in the queue.
    window.SendMessage(kFirst);
    EXPECT_EQ(Received(), (std::vector<std::uint32_t>{kFirst, kHandlerDone}));

    EXPECT_EQ(loop.DeliverPosted(), 2);
    EXPECT_EQ(Received(), (std::vector<std::uint32_t>{kFirst, kHandlerDone, kSecond, kThird}));
    EXPECT_EQ(window.received[2].wParam, 1u);
    EXPECT_EQ(window.received[2].lParam, 2);
}

TEST_F(ManualLoopTest, MessagesPostedWhileDeliveringQueueBehindTheOthers) {
    window.onMessage = [&](const ui::Message& m) {
        if (m.message == kFirst) {
            // Posted while kFirst is being delivered, it lines up behind kSecond, yet the same
            // DeliverPosted() call still delivers it.
            window.PostMessage(kThird);
        }
    };
    window.PostMessage(kFirst);
    window.PostMessage(kSecond);
    loop.DeliverPosted();
    EXPECT_EQ(Received(), (std::vector<std::uint32_t>{kFirst, kSecond, kThird}));
}

TEST_F(ManualLoopTest, NothingIsDeliveredToAWindowThatIsGone) {
    auto doomed = std::make_unique<ProbeWindow>();
    doomed->Create(desktop);
    doomed->PostMessage(kFirst);
    window.PostMessage(kSecond);
    // Destroys the window while its message is at the head of the queue. The message is dropped
    // and not counted, so one delivery remains.
    doomed.reset();
    EXPECT_EQ(loop.DeliverPosted(), 1);
    EXPECT_EQ(Received(), (std::vector<std::uint32_t>{kSecond}));
}

TEST_F(ManualLoopTest, TimerTicksOnlyWhileSet) {
    window.SetTimer(1, 50);
    EXPECT_TRUE(loop.IsTimerSet(window, 1));
    // Ticks fall at 50, 100, 150 and 200 ms; the one at the very end of the span counts, which
    // makes four.
    loop.Advance(200);
    EXPECT_EQ(window.received.size(), 4u);
    for (const ui::Message& m : window.received) {
        EXPECT_EQ(m.message, ui::WM_TIMER);
        EXPECT_EQ(m.wParam, 1u);
    }

    window.KillTimer(1);
    EXPECT_FALSE(loop.IsTimerSet(window, 1));
    loop.Advance(500);
    // Firing by hand obeys the same rule: a timer that has been killed does not tick.
    loop.FireTimer(window, 1);
    EXPECT_EQ(window.received.size(), 4u);
}

TEST_F(ManualLoopTest, SettingATimerAgainRestartsItsPeriod) {
    window.SetTimer(1, 50);
    loop.Advance(40);
    // Set again at 40 ms, the timer is due at 90 instead of 50. At 80 nothing has come, and the
    // last 10 ms bring the tick.
    window.SetTimer(1, 50);
    loop.Advance(40);
    EXPECT_TRUE(window.received.empty()) << "the first period was not restarted";
    loop.Advance(10);
    EXPECT_EQ(window.received.size(), 1u);
}

TEST_F(ManualLoopTest, TimersOfOneWindowTickApartByTheirIds) {
    window.SetTimer(1, 30);
    window.SetTimer(2, 50);
    // Must leave timer 2 alone, which ticks at 50 and 100. Timer 1 would have added ticks at 30,
    // 60 and 90.
    window.KillTimer(1);
    loop.Advance(100);
    ASSERT_EQ(window.received.size(), 2u);
    EXPECT_EQ(window.received[0].wParam, 2u);
}

TEST_F(ManualLoopTest, ATimerOfAWindowThatIsGoneNeverTicks) {
    auto doomed = std::make_unique<ProbeWindow>();
    doomed->Create(desktop);
    doomed->SetTimer(1, 10);
    // Has the same id as the doomed window's timer, so the loop must tell timers apart by window
    // as well; this one keeps its ten ticks.
    window.SetTimer(1, 10);
    doomed.reset();
    loop.Advance(100);  // must not touch the destroyed window
    EXPECT_EQ(window.received.size(), 10u);
}

TEST_F(ManualLoopTest, ANestedLoopLetsPostedMessagesThroughUntilItsConditionHolds) {
    window.PostMessage(kFirst);
    window.PostMessage(kSecond);
    // RunUntil() delivers the posted messages itself, without a call to DeliverPosted(), and stops
    // when the condition holds. The 1000 ms are just a limit.
    const bool done = loop.RunUntil([&] { return window.received.size() == 2; }, 1000);
    EXPECT_TRUE(done);
    EXPECT_EQ(loop.NestedLoopCount(), 1);
}

TEST_F(ManualLoopTest, ANestedLoopGivesUpAtItsTimeout) {
    const std::int64_t start = loop.NowMs();
    // The condition never holds, so the result is false and the loop's own clock has moved by
    // exactly the limit.
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 250));
    EXPECT_EQ(loop.NowMs() - start, 250);
}

}  // namespace
