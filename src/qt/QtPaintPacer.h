#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <chrono>
#include <functional>
#include <vector>

namespace qt {

// Paints each top-level window at most once per frame of the display, and
// keeps painting out of the way of the handheld: while descriptors are
// being read (a byte came less than kQuiet ago), paints and the host's
// deferred widget changes wait until the reading pauses, or kMaxWait at
// most. Qt posts one update request per window whenever something in it
// changed; a request that is not due yet is held and delivered when it is,
// so a burst of changes paints once, never inside the handler that made
// them, and a key that follows an answer at once does not find the loop
// busy painting.
class QtPaintPacer final : public QObject {
public:
    static constexpr std::chrono::milliseconds kQuiet{2};
    static constexpr std::chrono::milliseconds kMaxWait{50};

    // runDeferred: shows the changes that waited (see Defer).
    explicit QtPaintPacer(std::function<void()> runDeferred = {});
    ~QtPaintPacer() override;

    // The display's frame, from the primary screen's refresh rate.
    std::chrono::nanoseconds FrameInterval() const { return m_interval; }

    // A byte came from a descriptor less than kQuiet ago.
    bool InputBusy() const;
    // Changes are waiting: runDeferred runs once the reading pauses (or
    // kMaxWait after the first), before the paints that are then due.
    void Defer();
    // Runs the waiting changes now, if any.
    void RunDeferred();

    // While one is in force, every paint goes through at once: a caller
    // that must paint now (before a slow operation blocks the loop).
    class PaintNow {
    public:
        explicit PaintNow(QtPaintPacer& pacer) : m_pacer(pacer) { ++m_pacer.m_paintNow; }
        ~PaintNow() { --m_pacer.m_paintNow; }
        PaintNow(const PaintNow&) = delete;
        PaintNow& operator=(const PaintNow&) = delete;

    private:
        QtPaintPacer& m_pacer;
    };

protected:
    bool eventFilter(QObject* object, QEvent* event) override;

private:
    struct Window {
        QPointer<QWidget> widget;
        std::int64_t lastPaintNs = 0;
        bool held = false;      // a request waits until it is due
        bool released = false;  // the request now posted is the held one
    };

    Window& Entry(QWidget* widget);
    bool Settled(std::int64_t now) const;
    // When the reading will have paused, if no byte comes meanwhile.
    std::int64_t SettledAt() const;
    // When a held paint of this window may go: a frame after its last paint,
    // and once the reading has paused or waited long enough.
    std::int64_t PaintDueAt(const Window& window) const;
    std::int64_t DeferredDueAt() const;
    void ReleaseDue();
    void ScheduleRelease();

    std::chrono::nanoseconds m_interval;
    std::function<void()> m_runDeferred;
    QElapsedTimer m_clock;
    QTimer m_timer;
    std::vector<Window> m_windows;
    std::int64_t m_lastInputNs = -1;
    bool m_deferred = false;
    std::int64_t m_deferredSinceNs = 0;
    int m_paintNow = 0;
};

}  // namespace qt
