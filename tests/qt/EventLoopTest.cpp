// The Qt event loop keeps the window layer's contract: posted messages come
// after the posting handler in posting order and never to a window that is
// gone; timers tick only while set; nested loops end on their condition or
// their timeout; watched descriptors report readiness.
#include <fcntl.h>
#include <unistd.h>

#include <QCoreApplication>
#include <chrono>
#include <memory>
#include <thread>

#include "qt/QtFixture.h"
#include "ui/ProbeWindow.h"

namespace {

// Distinct ids offset from ui::WM_USER, so each entry in the record can be traced to the one post
// that made it.
constexpr std::uint32_t kFirst = ui::WM_USER + 10;
constexpr std::uint32_t kSecond = ui::WM_USER + 11;
constexpr std::uint32_t kThird = ui::WM_USER + 12;
// Never posted: the handler of kFirst writes it into the record itself, to mark the point where
// that handler is about to return.
constexpr std::uint32_t kHandlerDone = ui::WM_USER + 99;

class EventLoopTest : public QtFixture {
protected:
    EventLoopTest() { window.Create(desktop); }

    // Reduces the record to its ids so that one comparison covers order and count. The parameters
    // are dropped here, so a test that needs wParam or lParam reads window.received itself.
    std::vector<std::uint32_t> Received() const {
        std::vector<std::uint32_t> ids;
        for (const ui::Message& m : window.received) {
            ids.push_back(m.message);
        }
        return ids;
    }

    ProbeWindow window;
};

TEST_F(EventLoopTest, PostedMessagesComeAfterThePostingHandlerInPostingOrder) {
    // The expected order rests on ProbeWindow recording a message before it calls onMessage:
    // kFirst must stand ahead of the kHandlerDone pushed here.
    window.onMessage = [&](const ui::Message& m) {
        if (m.message == kFirst) {
            // Joins the queue behind kSecond, which was posted before the loop ran. Delivered at
            // once instead, it would stand before kHandlerDone.
            window.PostMessage(kThird, 7, 8);
            window.received.push_back({kHandlerDone});
        }
    };
    window.PostMessage(kFirst);
    window.PostMessage(kSecond);
    EXPECT_TRUE(window.received.empty()) << "delivered while posting";
    // Four entries are three messages and the marker; index 3 below is then kThird with its 7 and
    // 8.
    EXPECT_TRUE(loop.RunUntil([&] { return window.received.size() >= 4; }, 2000));
    EXPECT_EQ(Received(), (std::vector<std::uint32_t>{kFirst, kHandlerDone, kSecond, kThird}));
    EXPECT_EQ(window.received[3].wParam, 7u);
    EXPECT_EQ(window.received[3].lParam, 8);
}

TEST_F(EventLoopTest, AMessageForAWindowThatIsGoneIsDropped) {
    auto doomed = std::make_unique<ProbeWindow>();
    doomed->Create(desktop);
    doomed->PostMessage(kFirst);
    window.PostMessage(kSecond);
    // Destroyed while kFirst is still queued. kSecond was posted later, so once it has arrived the
    // loop has already passed the dropped message.
    doomed.reset();
    EXPECT_TRUE(loop.RunUntil([&] { return !window.received.empty(); }, 2000));
    EXPECT_EQ(Received(), (std::vector<std::uint32_t>{kSecond}));
}

TEST_F(EventLoopTest, ANestedLoopInAHandlerLetsLaterMessagesThroughInOrder) {
    bool innerDone = false;
    window.onMessage = [&](const ui::Message& m) {
        if (m.message == kFirst) {
            // Only kFirst is recorded when this inner loop starts, so it has to deliver kSecond
            // and kThird itself while this handler is still on the stack. Those calls re-enter
            // onMessage, and the id check keeps them from nesting further.
            innerDone = loop.RunUntil([&] { return window.received.size() >= 3; }, 2000);
        }
    };
    window.PostMessage(kFirst);
    window.PostMessage(kSecond);
    window.PostMessage(kThird);
    EXPECT_TRUE(loop.RunUntil([&] { return window.received.size() >= 3; }, 2000));
    // Three entries alone would not show which loop delivered them; innerDone is true only if the
    // nested one saw all three.
    EXPECT_TRUE(innerDone) << "the messages waited for the outer loop";
    EXPECT_EQ(Received(), (std::vector<std::uint32_t>{kFirst, kSecond, kThird}));
}

TEST_F(EventLoopTest, ATimerTicksWhileSetAndNotAfterItIsKilled) {
    window.SetTimer(5, 10);
    EXPECT_TRUE(loop.IsTimerSet(window, 5));
    // Three ticks from one SetTimer show that the timer repeats.
    EXPECT_TRUE(loop.RunUntil([&] { return window.received.size() >= 3; }, 5000));
    for (const ui::Message& m : window.received) {
        EXPECT_EQ(m.message, ui::WM_TIMER);
        EXPECT_EQ(m.wParam, 5u);
    }
    window.KillTimer(5);
    EXPECT_FALSE(loop.IsTimerSet(window, 5));
    const std::size_t ticks = window.received.size();
    // A condition that is never true makes RunUntil a plain wait. 60 ms is six periods of the 10
    // ms timer, room enough for a surviving one to show.
    loop.RunUntil([] { return false; }, 60);
    EXPECT_EQ(window.received.size(), ticks);
}

TEST_F(EventLoopTest, AHandlerCanKillItsOwnTimer) {
    window.onMessage = [&](const ui::Message& m) {
        if (m.message == ui::WM_TIMER) {
            // WM_TIMER carries the timer's id in wParam. The 80 ms below would hold sixteen
            // periods of 5 ms, so a single entry means the kill took effect from inside the tick.
            window.KillTimer(m.wParam);
        }
    };
    window.SetTimer(1, 5);
    loop.RunUntil([] { return false; }, 80);
    EXPECT_EQ(window.received.size(), 1u);
}

TEST_F(EventLoopTest, ATimerOfAWindowThatIsGoneIsNotSet) {
    auto doomed = std::make_unique<ProbeWindow>();
    doomed->Create(desktop);
    doomed->SetTimer(1, 5);
    doomed.reset();
    loop.RunUntil([] { return false; }, 40);  // must not tick into the destroyed window
    // Made after the old window is freed, so it may land at the same address; the old timer with
    // id 1 must not count as its own.
    auto other = std::make_unique<ProbeWindow>();
    other->Create(desktop);
    EXPECT_FALSE(loop.IsTimerSet(*other, 1)) << "a new window inherited a timer";
}

TEST_F(EventLoopTest, RunUntilEndsAtItsTimeoutOrAtOnceWhenDone) {
    const std::int64_t start = loop.NowMs();
    EXPECT_FALSE(loop.RunUntil([] { return false; }, 50));
    // Only the lower bound is checked: a busy machine may end the wait late, but it must not end
    // early.
    EXPECT_GE(loop.NowMs() - start, 50);
    EXPECT_TRUE(loop.RunUntil([] { return true; }, -1));
}

TEST_F(EventLoopTest, AWatchedPipeReportsReadinessUntilUnwatched) {
    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    int calls = 0;
    // Declared ahead of the call and captured by reference, because the callback needs the id that
    // Watch returns only after the lambda has been made.
    ui::EventLoop::WatchId id = 0;
    id = loop.Watch(fds[0], ui::EventLoop::Io::Read, [&] {
        ++calls;
        loop.Unwatch(id);  // from inside its own callback
    });
    EXPECT_FALSE(loop.RunUntil([&] { return calls > 0; }, 30)) << "ready before any byte";
    ASSERT_EQ(::write(fds[1], "x", 1), 1);
    EXPECT_TRUE(loop.RunUntil([&] { return calls > 0; }, 2000));
    // The byte is never read, so the descriptor stays readable and a watch still in place would
    // raise calls during this wait.
    loop.RunUntil([] { return false; }, 30);
    EXPECT_EQ(calls, 1) << "the unwatched pipe, still readable, was reported again";

    // One byte leaves room in the pipe, so the write end is ready at once. This callback does not
    // unwatch itself and may run more than once, hence the test for more than zero.
    int writable = 0;
    const ui::EventLoop::WatchId out =
        loop.Watch(fds[1], ui::EventLoop::Io::Write, [&] { ++writable; });
    EXPECT_TRUE(loop.RunUntil([&] { return writable > 0; }, 2000));
    loop.Unwatch(out);
    ::close(fds[0]);
    ::close(fds[1]);
}

TEST_F(EventLoopTest, FlushingPaintRunsNoOtherHandler) {
    window.SetTimer(1, 1);
    // The timer is due once its period has passed since it was set.
    const auto due = std::chrono::steady_clock::now() + std::chrono::milliseconds(1);
    window.PostMessage(kFirst);
    // Sleeps without running the loop, so both the posted message and the due timer are pending
    // when the paint is flushed.
    std::this_thread::sleep_until(due);
    host.FlushPaint();
    EXPECT_TRUE(window.received.empty()) << "a handler ran in the middle of the flush";
    // Timer ticks may be recorded before or after kFirst, so the wait searches for the id instead
    // of counting entries.
    const auto posted = [&] {
        for (const ui::Message& m : window.received) {
            if (m.message == kFirst) {
                return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(loop.RunUntil(posted, 2000)) << "the held message was lost";
}

}  // namespace
