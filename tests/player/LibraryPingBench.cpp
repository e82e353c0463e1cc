// How long the Qt loop takes to answer while a media player control reads
// a library of 10 000 tracks with a playlist of 20 000 entries: at start-up
// and after that playlist's file changed. A thread pings the loop every
// 5 ms with a posted event, as a window manager's ping reaches a window;
// the figure is the time until the loop handled it. The same loop idle,
// in the same run, is the floor. Prints the figures.
#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "qt/QtEventLoop.h"
#include "support/MusicFolder.h"
#include "targets/media/ManualCdDrives.h"
#include "targets/player/PlayerProgram.h"
#include "ui/Desktop.h"
#include "ui/RecordingHost.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int kTracks = 10000;
constexpr int kEntries = 20000;
const QEvent::Type kPing = static_cast<QEvent::Type>(QEvent::User + 71);

// Stamps itself when it is made, on the posting thread just before the post, so the measured time
// includes the wait in the queue. postEvent takes ownership of the event, which is why nothing
// here deletes it.
class Ping : public QEvent {
public:
    Ping() : QEvent(kPing), sent(Clock::now()) {}
    Clock::time_point sent;
};

class Receiver : public QObject {
public:
    bool event(QEvent* e) override {
        if (e->type() != kPing) {
            return QObject::event(e);
        }
        const auto* ping = static_cast<Ping*>(e);
        // Without a bucket a ping is still consumed, just not counted.
        if (bucket != nullptr) {
            bucket->push_back(
                std::chrono::duration<double, std::milli>(Clock::now() - ping->sent).count());
        }
        return true;
    }
    // Where the answer times go. It is set and read on the main thread alone, where this object
    // lives, so it needs no lock. A ping counts for the phase in which it is handled, not the one
    // in which it was sent.
    std::vector<double>* bucket = nullptr;
};

void RunFor(int ms) {
    const auto end = Clock::now() + std::chrono::milliseconds(ms);
    while (Clock::now() < end) {
        // Returns as soon as nothing is pending, so an idle loop is polled without a pause. A
        // handler that runs long is not cut short and can carry the phase past its end.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
}

void Print(const char* name, std::vector<double> values) {
    if (values.empty()) {
        std::printf("%-34s no pings answered\n", name);
        return;
    }
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) {
        // The share becomes an index by truncation: of 250 sorted values, 0.5 gives index 125 and
        // 0.99 gives 247. The bound keeps a share of 1 inside the list.
        return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
    };
    std::printf("%-34s median %7.2f ms  p99 %7.2f ms  max %7.2f ms  (%zu pings)\n", name, at(0.5),
                at(0.99), values.back(), values.size());
}

std::vector<std::string> Entries(bool reversed) {
    std::vector<std::string> lines{"#EXTM3U"};
    for (int i = 0; i < kEntries; ++i) {
        // With 20 000 entries over 10 000 tracks, each track comes twice. Reversed, i = 0 gives
        // 19999 and so t9999.wav: the file's text changes while its number of entries stays the
        // same.
        const int n = reversed ? kEntries - 1 - i : i;
        lines.push_back("t" + std::to_string(n % kTracks) + ".wav");
    }
    return lines;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    fixtures::MusicFolder music;
    for (int i = 0; i < kTracks; ++i) {
        music.AddSong({"t" + std::to_string(i) + ".wav", "Title " + std::to_string(i),
                       "Artist " + std::to_string(i % 97), 20});
    }
    music.AddM3u("All.m3u", Entries(false));

    qt::QtEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop(loop, host);
    Receiver receiver;
    std::atomic<bool> pinging{true};
    std::thread pinger([&] {
        while (pinging) {
            QCoreApplication::postEvent(&receiver, new Ping());
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    });

    std::vector<double> idle, startUp, change;
    receiver.bucket = &idle;
    RunFor(1500);

    // Switched before the control exists, so pings that queue up while CreateControl holds the
    // thread count as start-up.
    receiver.bucket = &startUp;
    player::PlayerProgram program(desktop, music.Path(), std::make_shared<media::ManualCdDrives>(0),
                                  media::AudioOutput{"fakesink", true});
    const auto start = Clock::now();
    const automation::DispatchRef control = program.CreateControl();
    const double created = std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    RunFor(3000);

    receiver.bucket = &change;
    music.AddM3u("All.m3u", Entries(true));
    RunFor(2000);
    receiver.bucket = nullptr;
    pinging = false;
    // After the join no further ping can be posted, so the removal below gets the last of them.
    pinger.join();
    QCoreApplication::removePostedEvents(&receiver);

    std::printf("%d tracks, a playlist of %d entries; CreateControl took %.1f ms\n", kTracks,
                kEntries, created);
    Print("floor: the same loop idle", idle);
    Print("start-up (3 s from the creation)", startUp);
    Print("after the playlist's file changed", change);
    return 0;
}
