#include "qt/QtEventLoop.h"

#include <QAbstractEventDispatcher>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <algorithm>

namespace qt {

QtEventLoop::QtEventLoop() : m_context(std::make_unique<QObject>()) {}

QtEventLoop::~QtEventLoop() = default;

std::int64_t QtEventLoop::NowMs() const {
    return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() -
                                                                 m_start)
        .count();
}

void QtEventLoop::Post(ui::Window& target, const ui::Message& message) {
    m_posted.emplace_back(target.GetHandle(), message);
    Wake();
}

void QtEventLoop::Wake() {
    // One wake per message; each delivers the oldest one, so the order holds
    // also when a handler runs a nested loop that takes the next wake.
    QMetaObject::invokeMethod(
        m_context.get(), [this] { DeliverOne(); }, Qt::QueuedConnection);
}

void QtEventLoop::DeliverOne() {
    if (m_holds > 0) {
        ++m_wakesHeld;
        return;
    }
    if (m_posted.empty()) {
        return;
    }
    auto [handle, message] = m_posted.front();
    m_posted.pop_front();
    if (auto anchor = handle.lock(); anchor && *anchor != nullptr) {
        (*anchor)->SendMessage(message.message, message.wParam, message.lParam);
    }
    CheckNestedLoops();
}

void QtEventLoop::SetTimer(ui::Window& target, std::uintptr_t id, unsigned periodMs) {
    const TimerKey key{&target, id};
    Timer& entry = m_timers[key];
    entry.window = target.GetHandle();
    if (entry.timer.isNull()) {
        entry.timer = new QTimer(m_context.get());
        QObject::connect(entry.timer.data(), &QTimer::timeout, m_context.get(),
                         [this, key] { Tick(key); });
    }
    entry.timer->start(static_cast<int>(std::max(1u, periodMs)));
}

void QtEventLoop::KillTimer(ui::Window& target, std::uintptr_t id) {
    auto it = m_timers.find(TimerKey{&target, id});
    if (it != m_timers.end()) {
        DropTimer(it);
    }
}

bool QtEventLoop::IsTimerSet(const ui::Window& target, std::uintptr_t id) const {
    auto it = m_timers.find(TimerKey{&target, id});
    return it != m_timers.end() && !it->second.window.expired();
}

void QtEventLoop::DropTimer(std::map<TimerKey, Timer>::iterator it) {
    // The timer may be the one whose tick is running: stop it now, delete it later.
    if (QTimer* timer = it->second.timer.data()) {
        timer->stop();
        timer->deleteLater();
    }
    m_timers.erase(it);
}

void QtEventLoop::Tick(const TimerKey& key) {
    auto it = m_timers.find(key);
    if (it == m_timers.end()) {
        return;
    }
    auto anchor = it->second.window.lock();
    if (!anchor || *anchor == nullptr) {
        DropTimer(it);
        return;
    }
    if (m_holds > 0) {
        return;  // a skipped tick, as ticks that fall together are one
    }
    (*anchor)->SendMessage(ui::WM_TIMER, key.second, 0);
    CheckNestedLoops();
}

ui::EventLoop::WatchId QtEventLoop::Watch(int fd, Io io, std::function<void()> ready) {
    const WatchId id = m_nextWatch++;
    auto* notifier = new QSocketNotifier(
        static_cast<qintptr>(fd), io == Io::Read ? QSocketNotifier::Read : QSocketNotifier::Write,
        m_context.get());
    QObject::connect(notifier, &QSocketNotifier::activated, m_context.get(),
                     [this, id, ready = std::move(ready)] {
                         if (m_watches.count(id) != 0 && m_holds == 0) {
                             ready();
                             CheckNestedLoops();
                         }
                     });
    m_watches.emplace(id, notifier);
    return id;
}

void QtEventLoop::Unwatch(WatchId id) {
    auto it = m_watches.find(id);
    if (it == m_watches.end()) {
        return;
    }
    if (QSocketNotifier* notifier = it->second.data()) {
        notifier->setEnabled(false);
        notifier->deleteLater();
    }
    m_watches.erase(it);
}

void QtEventLoop::RunInBackground(std::function<void()> work, std::function<void()> done) {
    if (!m_worker) {
        m_worker = std::make_unique<ui::WorkerThread>(*this);
    }
    m_worker->Run(std::move(work), std::move(done));
}

bool QtEventLoop::RunUntil(const std::function<bool()>& done, int timeoutMs) {
    if (done()) {
        return true;
    }
    QEventLoop loop;
    const QDeadlineTimer deadline = timeoutMs < 0 ? QDeadlineTimer(QDeadlineTimer::Forever)
                                                  : QDeadlineTimer(timeoutMs, Qt::PreciseTimer);
    m_nested.push_back(Nested{&loop, &done, &deadline});
    // The condition changes only as handlers run: it is looked at after each
    // handler this loop or the host runs, and whenever Qt is about to wait.
    QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance();
    QObject::connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, &loop,
                     [this] { CheckNestedLoops(); });
    QTimer wakeAtDeadline;
    if (timeoutMs >= 0) {
        // A timer may fire a little early; the deadline is what counts.
        wakeAtDeadline.setSingleShot(true);
        wakeAtDeadline.setTimerType(Qt::PreciseTimer);
        QObject::connect(&wakeAtDeadline, &QTimer::timeout, &loop, [&] {
            if (deadline.hasExpired()) {
                loop.exit();
            } else {
                wakeAtDeadline.start(
                    static_cast<int>(std::max<qint64>(1, deadline.remainingTime())));
            }
        });
        wakeAtDeadline.start(timeoutMs);
    }
    // Under the glib dispatcher a loop nested in the delivery of a posted
    // event only looks at the queue again once something new is posted, so
    // messages posted earlier would wait for the outer loop: nudge it.
    QMetaObject::invokeMethod(
        m_context.get(), [] {}, Qt::QueuedConnection);
    loop.exec();
    m_nested.erase(std::find_if(m_nested.begin(), m_nested.end(),
                                [&loop](const Nested& n) { return n.loop == &loop; }));
    return done();
}

void QtEventLoop::CheckNestedLoops() {
    // An outer loop whose condition holds ends once the inner ones have.
    for (const Nested& nested : m_nested) {
        if ((*nested.done)() || nested.deadline->hasExpired()) {
            nested.loop->exit();
        }
    }
}

QtEventLoop::Hold::Hold(QtEventLoop& loop) : m_loop(loop) {
    ++m_loop.m_holds;
}

QtEventLoop::Hold::~Hold() {
    if (--m_loop.m_holds == 0) {
        for (; m_loop.m_wakesHeld > 0; --m_loop.m_wakesHeld) {
            m_loop.Wake();
        }
    }
}

}  // namespace qt
