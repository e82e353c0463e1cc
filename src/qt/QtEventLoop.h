#pragma once

#include <QDeadlineTimer>
#include <QEventLoop>
#include <QObject>
#include <QPointer>
#include <QSocketNotifier>
#include <QTimer>
#include <chrono>
#include <deque>
#include <map>
#include <memory>
#include <utility>
#include <vector>

#include "ui/EventLoop.h"
#include "ui/Window.h"
#include "ui/WorkerThread.h"

namespace qt {

// The window layer's event loop on Qt's: a QTimer per (window, id), a
// QSocketNotifier per watch, posted messages in one queue woken by queued
// calls, nested loops on QEventLoop.
class QtEventLoop final : public ui::EventLoop {
public:
    QtEventLoop();
    ~QtEventLoop() override;

    std::int64_t NowMs() const override;
    void Post(ui::Window& target, const ui::Message& message) override;
    void SetTimer(ui::Window& target, std::uintptr_t id, unsigned periodMs) override;
    void KillTimer(ui::Window& target, std::uintptr_t id) override;
    bool IsTimerSet(const ui::Window& target, std::uintptr_t id) const override;
    WatchId Watch(int fd, Io io, std::function<void()> ready) override;
    void Unwatch(WatchId id) override;
    bool RunUntil(const std::function<bool()>& done, int timeoutMs = -1) override;
    void RunInBackground(std::function<void()> work, std::function<void()> done) override;

    // Ends the nested loops whose condition now holds. The loop calls it
    // after each handler it runs; the host after each user action, which Qt
    // delivers without this loop's knowledge.
    void CheckNestedLoops();

    // While a hold is in force, posted messages wait and timer ticks are
    // skipped, so that painting in the middle of a handler (Host::FlushPaint)
    // runs no other handler.
    class Hold {
    public:
        explicit Hold(QtEventLoop& loop);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        QtEventLoop& m_loop;
    };

private:
    using TimerKey = std::pair<const ui::Window*, std::uintptr_t>;
    struct Nested {
        QEventLoop* loop;
        const std::function<bool()>* done;
        const QDeadlineTimer* deadline;
    };
    struct Timer {
        ui::Window::Handle window;
        QPointer<QTimer> timer;
    };

    void Wake();
    void DeliverOne();
    void Tick(const TimerKey& key);
    void DropTimer(std::map<TimerKey, Timer>::iterator it);

    // Context of the queued wake calls, timers and notifiers; what is given
    // up while it may still be running goes with deleteLater.
    std::unique_ptr<QObject> m_context;
    std::deque<std::pair<ui::Window::Handle, ui::Message>> m_posted;
    std::map<TimerKey, Timer> m_timers;
    std::map<WatchId, QPointer<QSocketNotifier>> m_watches;
    std::vector<Nested> m_nested;  // innermost last
    WatchId m_nextWatch = 1;
    int m_holds = 0;
    int m_wakesHeld = 0;
    std::chrono::steady_clock::time_point m_start = std::chrono::steady_clock::now();
    // Last, so that it goes first: its watch is one of m_watches.
    std::unique_ptr<ui::WorkerThread> m_worker;
};

}  // namespace qt
