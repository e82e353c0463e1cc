/*
 * Filters events for the whole application to time paints against incoming data. A read event of a
 * socket notifier stamps the last input time; an update request for a top-level window either
 * passes or is swallowed and marked held. One single-shot timer serves both the held requests and
 * the deferred changes: ScheduleRelease sets it for the earliest due time, and ReleaseDue runs
 * what is due and sets it again. All times are nanoseconds on one clock started in the
 * constructor.
 */
#include "qt/QtPaintPacer.h"

#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QSocketNotifier>
#include <algorithm>
#include <utility>

namespace qt {

namespace {

// A missing screen or a reported rate of 1 Hz or less falls back to 60 Hz, which gives 1e9 / 60 =
// 16'666'666 ns.
std::chrono::nanoseconds DisplayFrame() {
    qreal rate = 60.0;
    if (QScreen* screen = QGuiApplication::primaryScreen(); screen && screen->refreshRate() > 1.0) {
        rate = screen->refreshRate();
    }
    return std::chrono::nanoseconds(static_cast<std::int64_t>(1e9 / rate));
}

constexpr std::int64_t Ns(std::chrono::milliseconds ms) {
    return std::chrono::nanoseconds(ms).count();
}

}  // namespace

QtPaintPacer::QtPaintPacer(std::function<void()> runDeferred)
    : m_interval(DisplayFrame()), m_runDeferred(std::move(runDeferred)) {
    m_clock.start();
    m_timer.setSingleShot(true);
    m_timer.setTimerType(Qt::PreciseTimer);
    QObject::connect(&m_timer, &QTimer::timeout, this, [this] { ReleaseDue(); });
    qApp->installEventFilter(this);
}

QtPaintPacer::~QtPaintPacer() {
    qApp->removeEventFilter(this);
    // Requests still held go out now, or their windows would never paint.
    for (Window& window : m_windows) {
        if (window.held && window.widget) {
            QCoreApplication::postEvent(window.widget, new QEvent(QEvent::UpdateRequest),
                                        Qt::LowEventPriority);
        }
    }
}

bool QtPaintPacer::InputBusy() const {
    return !Settled(m_clock.nsecsElapsed());
}

bool QtPaintPacer::Settled(std::int64_t now) const {
    return now >= SettledAt();
}

void QtPaintPacer::Defer() {
    if (!m_deferred) {
        m_deferred = true;
        // Only the first call of a wait sets the time, so repeated calls cannot push the kMaxWait
        // limit further out.
        m_deferredSinceNs = m_clock.nsecsElapsed();
    }
    ScheduleRelease();
}

void QtPaintPacer::RunDeferred() {
    // The flag is cleared before the callback runs, so a Defer made inside it starts a new wait.
    if (std::exchange(m_deferred, false) && m_runDeferred) {
        m_runDeferred();
    }
}

// The reference holds only until the next call, which may erase or move entries.
QtPaintPacer::Window& QtPaintPacer::Entry(QWidget* widget) {
    std::erase_if(m_windows, [](const Window& w) { return w.widget.isNull(); });
    for (Window& window : m_windows) {
        if (window.widget == widget) {
            return window;
        }
    }
    m_windows.push_back(Window{widget});
    return m_windows.back();
}

std::int64_t QtPaintPacer::SettledAt() const {
    // Before any byte has come the result is 0, which counts as settled.
    return m_lastInputNs < 0 ? 0 : m_lastInputNs + Ns(kQuiet);
}

std::int64_t QtPaintPacer::PaintDueAt(const Window& window) const {
    const std::int64_t waited = window.lastPaintNs + Ns(kMaxWait);
    // Last paint at 100 ms, 60 Hz, last byte at 130 ms: due at max(116.7, min(132, 150)) = 132 ms.
    // If bytes keep coming, the paint goes at 150 ms.
    return std::max(window.lastPaintNs + m_interval.count(), std::min(SettledAt(), waited));
}

std::int64_t QtPaintPacer::DeferredDueAt() const {
    return std::min(SettledAt(), m_deferredSinceNs + Ns(kMaxWait));
}

bool QtPaintPacer::eventFilter(QObject* object, QEvent* event) {
    if (event->type() == QEvent::SockAct) {
        const auto* notifier = qobject_cast<QSocketNotifier*>(object);
        if (notifier != nullptr && notifier->type() == QSocketNotifier::Read) {
            // Stamped before the notifier itself gets the event, so code run by that read already
            // finds InputBusy true.
            m_lastInputNs = m_clock.nsecsElapsed();
        }
        return false;
    }
    if (event->type() != QEvent::UpdateRequest || !object->isWidgetType()) {
        return false;
    }
    auto* widget = static_cast<QWidget*>(object);
    if (!widget->isWindow()) {
        return false;
    }
    Window& window = Entry(widget);
    const std::int64_t now = m_clock.nsecsElapsed();
    // The released flag lets a request posted by ReleaseDue through even when a byte that came
    // since has moved the due time. A window's first paint never waits.
    if (m_paintNow > 0 || window.released || window.lastPaintNs == 0 || now >= PaintDueAt(window)) {
        window.released = false;
        window.held = false;
        // At least 1, as 0 means not painted yet.
        window.lastPaintNs = std::max<std::int64_t>(now, 1);
        return false;
    }
    // Qt posts no further request for this window until one is delivered,
    // so holding this one keeps every later change in the same paint.
    if (!window.held) {
        window.held = true;
        ScheduleRelease();
    }
    return true;
}

void QtPaintPacer::ReleaseDue() {
    const std::int64_t now = m_clock.nsecsElapsed();
    // The waiting changes first: the paints now due show them.
    if (m_deferred && now >= DeferredDueAt()) {
        RunDeferred();
    }
    for (Window& window : m_windows) {
        if (window.held && window.widget && now >= PaintDueAt(window)) {
            window.held = false;
            window.released = true;
            QCoreApplication::postEvent(window.widget, new QEvent(QEvent::UpdateRequest),
                                        Qt::LowEventPriority);
        }
    }
    ScheduleRelease();
}

void QtPaintPacer::ScheduleRelease() {
    std::int64_t due = m_deferred ? DeferredDueAt() : -1;
    for (const Window& window : m_windows) {
        if (window.held && window.widget) {
            const std::int64_t at = PaintDueAt(window);
            due = due < 0 ? at : std::min(due, at);
        }
    }
    if (due < 0) {
        return;
    }
    const std::int64_t waitNs = std::max<std::int64_t>(0, due - m_clock.nsecsElapsed());
    // Rounded up, so that it is due when the timer fires.
    const int waitMs = static_cast<int>((waitNs + 999'999) / 1'000'000);
    // A timer that fires sooner is left alone: ReleaseDue checks the due times again and sets the
    // timer for what remains.
    if (!m_timer.isActive() || m_timer.remainingTime() > waitMs) {
        m_timer.start(waitMs);
    }
}

}  // namespace qt
