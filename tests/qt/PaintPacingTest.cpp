// Painting follows the handlers instead of running inside them, a burst
// of changes paints once per frame of the display, and while bytes keep
// arriving the widgets wait for a pause in them (bounded).
#include <sys/socket.h>
#include <unistd.h>

#include <QElapsedTimer>
#include <QEvent>
#include <QLineEdit>
#include <set>

#include "qt/QtFixture.h"
#include "qt/QtPaintPacer.h"
#include "resources/ResourceIds.h"
#include "ui/Dialog.h"
#include "ui/Screen.h"

namespace {

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
public:
    // Qt drops an event filter when the filter object is destroyed, so a counter can be a local of
    // the test.
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
        }
        // Returning false passes the event on, so the widget still paints and is merely watched.
        return false;
    }
};

// Holds a dialog with controls and a show window. Every test settles first, so that paints still
// due from creating the windows are not counted as its own.
class PaintPacingTest : public QtFixture {
protected:
    PaintPacingTest() {
        main.Create();
        screen.Create(desktop);
    }

    // Lets the loop run until the pending paints are done.
    void Settle() {
        // The condition is never true, so the loop runs for the full 100 ms.
        loop.RunUntil([] { return false; }, 100);
    }

    // Kept as a fraction, since whole milliseconds would be too coarse: 60 frames a second are
    // about 16.7 ms each, not 16.
    double FrameMs() const {
        return std::chrono::duration<double, std::milli>(host.Pacer().FrameInterval()).count();
    }

    // The show window bears its slide's title as window title, so this tells which slide has
    // reached the widget.
    QString ShownTitle() const { return host.WidgetOf(screen)->windowTitle(); }
    QString ShownPort() const {
        return static_cast<QLineEdit*>(host.WidgetOf(*main.GetDlgItem(resources::IDC_IPPORT)))
            ->text();
    }

    ui::Dialog main{resources::IDD_REMOTE, desktop};
    ui::Screen screen;
};

// A descriptor pair as the link's: the handler of each byte the far end
// sends runs from the loop's readiness, as the handheld's bytes do.
class ByteSource {
public:
    // The watch's lambda keeps a pointer to this object, so the source must stay where it was
    // built until the destructor removes the watch.
    ByteSource(qt::QtEventLoop& loop, std::function<void()> onByte) : m_loop(loop) {
        if (::socketpair(AF_UNIX, SOCK_STREAM, 0, m_fds) != 0) {
            ADD_FAILURE() << "no socket pair";
            return;
        }
        m_watch = loop.Watch(m_fds[0], ui::EventLoop::Io::Read, [this, onByte] {
            char byte = 0;
            // Takes one byte per call, so several waiting bytes give several handler runs and not
            // a single one.
            if (::read(m_fds[0], &byte, 1) == 1) {
                // Counted before onByte runs, so a handler sees the number of its own byte: the
                // first reads 1 and sets "Slide 1".
                ++handled;
                onByte();
            }
        });
    }
    ~ByteSource() {
        // The watch goes before the descriptors are closed, so the loop never watches a closed
        // one.
        m_loop.Unwatch(m_watch);
        ::close(m_fds[0]);
        ::close(m_fds[1]);
    }
    // Only puts the byte in the socket; its handler runs when the loop next gets a turn.
    void Send() { EXPECT_EQ(::write(m_fds[1], "N", 1), 1); }

    int handled = 0;

private:
    qt::QtEventLoop& m_loop;
    int m_fds[2] = {-1, -1};
    ui::EventLoop::WatchId m_watch = 0;
};

TEST_F(PaintPacingTest, NoChangePaintsInsideTheHandlerThatMadeIt) {
    Settle();
    PaintCounter mainPaints(host.WidgetOf(main));
    PaintCounter screenPaints(host.WidgetOf(screen));
    main.SetDlgItemText(resources::IDC_IPPORT, "6464");
    main.RedrawWindow();
    screen.SetContent("Agenda", "First point", ui::Screen::Shade::Content);
    // The loop has had no turn since the changes, so a paint counted here was made inside one of
    // the calls above.
    EXPECT_EQ(mainPaints.paints, 0) << "the main window painted inside the handler";
    EXPECT_EQ(screenPaints.paints, 0) << "the show window painted inside the handler";
    Settle();
    EXPECT_GT(mainPaints.paints, 0) << "the redraw was lost";
    EXPECT_GT(screenPaints.paints, 0) << "the new slide was never painted";
}

TEST_F(PaintPacingTest, ABurstOfChangesPaintsOncePerFrame) {
    Settle();
    PaintCounter mainPaints(host.WidgetOf(main));
    PaintCounter screenPaints(host.WidgetOf(screen));
    QElapsedTimer clock;
    clock.start();
    // As a flood of keys handled in slices: each slice changes the slide and
    // the status line, then the loop runs.
    for (int i = 0; i < 400; ++i) {
        screen.SetContent("Slide " + std::to_string(i), "", ui::Screen::Shade::Content);
        main.SetDlgItemText(resources::IDC_IPPORT, std::to_string(i));
        main.RedrawWindow();
        QCoreApplication::processEvents();
    }
    // The number of frames that fit into the burst; the 3 added below leaves room for paints at
    // the edges and in Settle. With 20 ms frames and a burst of 200 ms that is 10 frames, so at
    // most 13 paints for 400 changes.
    const double frames = static_cast<double>(clock.elapsed()) / FrameMs();
    Settle();
    const std::string where = "in " + std::to_string(clock.elapsed()) + " ms";
    EXPECT_LE(screenPaints.paints, frames + 3) << where;
    EXPECT_LE(mainPaints.paints, frames + 3) << where;
    EXPECT_GT(screenPaints.paints, 0);
    // Slides in between may be skipped, but the last of the 400, number 399, has to arrive.
    EXPECT_EQ(host.WidgetOf(screen)->windowTitle(), "Slide 399") << "the last change was lost";
}

TEST_F(PaintPacingTest, ChangesMadeForArrivingBytesReachTheWidgetsOnceTheBytesPause) {
    Settle();
    PaintCounter screenPaints(host.WidgetOf(screen));
    QString titleInHandler;
    QString portInHandler;
    bool flush = false;
    // The lambda uses source, whose constructor has not finished yet; that works because the loop
    // alone calls it, later on.
    ByteSource source(loop, [&] {
        const std::string n = std::to_string(source.handled);
        screen.SetContent("Slide " + n, "", ui::Screen::Shade::Content);
        main.SetDlgItemText(resources::IDC_IPPORT, n);
        if (flush) {
            host.FlushPaint();
        }
        // Read while still inside the handler, which shows what the widget holds before the loop
        // regains control.
        titleInHandler = ShownTitle();
        portInHandler = ShownPort();
    });
    source.Send();
    ASSERT_TRUE(loop.RunUntil([&] { return source.handled == 1; }, 1000));
    EXPECT_NE(titleInHandler, "Slide 1") << "the show window's text did not wait";
    EXPECT_NE(portInHandler, "1") << "the edit's text did not wait";
    Settle();
    EXPECT_EQ(ShownTitle(), "Slide 1") << "the waiting change was lost";
    EXPECT_EQ(ShownPort(), "1");
    EXPECT_GT(screenPaints.paints, 0);

    // A paint asked for at once shows the waiting changes too.
    flush = true;
    source.Send();
    ASSERT_TRUE(loop.RunUntil([&] { return source.handled == 2; }, 1000));
    EXPECT_EQ(titleInHandler, "Slide 2");
    EXPECT_EQ(portInHandler, "2");
}

TEST_F(PaintPacingTest, AStreamOfBytesDoesNotKeepTheWindowsFromShowingThem) {
    Settle();
    PaintCounter screenPaints(host.WidgetOf(screen));
    std::set<QString> titlesSeen;
    QElapsedTimer clock;
    clock.start();
    constexpr int kStreamMs = 400;
    // Each byte's handler asks for the next, so that a byte is always
    // waiting: the reading never pauses while the stream lasts.
    ByteSource source(loop, [&] {
        screen.SetContent("Slide " + std::to_string(source.handled), "",
                          ui::Screen::Shade::Content);
        // Read in the handler too, so the set grows only if the widgets are updated while bytes
        // are still coming in.
        titlesSeen.insert(ShownTitle());
        // Once the time is up no further byte is sent, and the stream ends by itself.
        if (clock.elapsed() < kStreamMs) {
            source.Send();
        }
    });
    source.Send();
    loop.RunUntil([&] { return clock.elapsed() >= kStreamMs; }, 5000);
    // Taken before Settle, so that paints made after the stream do not count towards the minimum.
    const int paintsDuringStream = screenPaints.paints;
    const std::string where = std::to_string(source.handled) + " bytes";
    EXPECT_GE(paintsDuringStream, 2) << where;
    // With 20 ms frames this allows 400 / 20 + 3 = 23 paints, however many bytes were handled.
    EXPECT_LE(paintsDuringStream, kStreamMs / FrameMs() + 3) << where;
    // Three different titles need at least two updates of the widget in mid-stream.
    EXPECT_GE(titlesSeen.size(), 3u) << "the shown slide stood still during the stream";
    Settle();
    // The count is read after Settle, because a byte still waiting when the stream ended is
    // handled there and changes the slide once more.
    EXPECT_EQ(ShownTitle(), QString("Slide %1").arg(source.handled));
}

TEST_F(PaintPacingTest, AWindowGoneWhileItsChangeWaitsIsLeftOut) {
    Settle();
    ui::Screen second;
    second.Create(desktop);
    ByteSource source(loop, [&] {
        // This change is still waiting when its window is destroyed on the next line. Delivering
        // the waiting changes has to pass over it and still reach the other window.
        second.SetContent("Gone", "", ui::Screen::Shade::Content);
        second.DestroyWindow();
        screen.SetContent("Kept", "", ui::Screen::Shade::Content);
    });
    source.Send();
    ASSERT_TRUE(loop.RunUntil([&] { return source.handled == 1; }, 1000));
    Settle();
    EXPECT_EQ(ShownTitle(), "Kept");
}

TEST_F(PaintPacingTest, FlushingPaintStillPaintsAtOnce) {
    Settle();
    PaintCounter mainPaints(host.WidgetOf(main));
    main.RedrawWindow();
    // The loop gets no turn between the redraw and the check, so the paint has to come from this
    // call itself.
    host.FlushPaint();
    EXPECT_GT(mainPaints.paints, 0) << "a wait popup would not be seen before the slow work";
}

}  // namespace
