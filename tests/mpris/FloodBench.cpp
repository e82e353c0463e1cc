// The iTunes page over an MPRIS player that floods the bus with
// PropertiesChanged signals: key-to-frame at several rates against the same
// player quiet, then the resident memory of this process (the page, its
// connection, and the player on a thread of its own) quiet, under a flood
// with the page only polling, under the flood while keys come, and after
// the player has gone. The loop polls the page every 50 ms as the main
// window's timer does. Prints the figures.
//   mpris_flood_bench [seconds per memory phase, 10] [signals/s, 72000]
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "itunes/CITunesPage.h"
#include "mpris/BusClient.h"
#include "mpris/FakePlayer.h"
#include "mpris/PrivateBus.h"
#include "powerpoint/RecordingOwner.h"
#include "support/MusicFolder.h"
#include "support/ResidentMemory.h"
#include "targets/jukebox/JukeboxProgram.h"
#include "targets/mpris/BusConnection.h"
#include "targets/mpris/JukeboxChooser.h"
#include "ui/SettingsStore.h"

namespace {

using Clock = std::chrono::steady_clock;

// Times in milliseconds, from the presses that got a frame. The others are counted in missed and
// kept out of the times; if no press gets a frame, the three times stay 0.
struct Figures {
    double medianMs = 0;
    double p95Ms = 0;
    double maxMs = 0;
    int missed = 0;
};

// The order of the members matters: program takes the owner's desktop and the music path, so it is
// declared after both. Destruction runs the other way, so the page goes before the chooser, the
// player and the bus.
class Bench {
public:
    Bench() : program(owner.desktop, {music.Path()}, media::AudioOutput{"fakesink", true}) {}

    bool SetUp() {
        if (!bus.Started()) {
            return false;
        }
        player = std::make_unique<FakePlayer>(bus.Address(), FakePlayer::Options{});
        if (!player->Start()) {
            return false;
        }
        // The setting is fixed to the fake player's name. The connection is opened on the owner's
        // loop, which also watches the link, so signals and key bytes compete for the same turns.
        chooser = std::make_unique<mpris::JukeboxChooser>(
            program, [] { return std::string(FakePlayer::kName); },
            [this] { return mpris::BusConnection::Open(owner.loop, bus.Address()); });
        chooser->Register(owner.registry);
        page = std::make_unique<CITunesPage>(&owner, &owner.mainWindow);
        page->Create();
        page->ShowWindow(ui::SW_SHOW);
        if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, m_link) != 0) {
            return false;
        }
        // The handheld's bytes, as the link delivers them: read when the
        // loop finds the descriptor ready.
        owner.loop.Watch(m_link[1], ui::EventLoop::Io::Read, [this] {
            char byte = 0;
            // The socket is non-blocking, so read gives -1 once the bytes are used up and the loop
            // ends; a blocking one would hang here.
            while (::read(m_link[1], &byte, 1) == 1) {
                page->OnLinkByte(static_cast<std::uint8_t>(byte));
            }
        });
        // The time of this key is dropped. What counts is that the page's jukebox has a player
        // afterwards: main uses LastPlayer() without another check.
        Key('S');
        return chooser->LastPlayer() != nullptr;
    }

    // The time from the key's byte on the link to the page's next frame.
    double Key(char code) {
        // Counted before the byte is written, so that a frame sent in the very first turn is
        // noticed. The first new frame ends the wait, whatever it holds; 2 seconds without one
        // give -1.
        const std::size_t before = owner.frames.size();
        const auto start = Clock::now();
        [[maybe_unused]] const auto n = ::write(m_link[0], &code, 1);
        const auto deadline = start + std::chrono::seconds(2);
        while (owner.frames.size() == before && Clock::now() < deadline) {
            Turn();
        }
        if (owner.frames.size() == before) {
            return -1;
        }
        return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
    }

    // One turn of the loop, with the main window's 50 ms poll.
    void Turn() {
        owner.loop.PollIo(1);
        owner.loop.DeliverPosted();
        if (Clock::now() >= m_nextPoll) {
            page->RefreshStatus();
            // Counted from the end of the refresh, so a slow one puts the next poll off instead of
            // making polls pile up.
            m_nextPoll = Clock::now() + std::chrono::milliseconds(50);
        }
    }

    Figures Measure(int presses) {
        std::vector<double> times;
        Figures figures;
        for (int i = 0; i < presses; ++i) {
            // Next, then back: the track text changes with every key.
            const double ms = Key(i % 2 == 0 ? 'L' : 'F');
            if (ms < 0) {
                ++figures.missed;
            } else {
                times.push_back(ms);
            }
            // Time between presses, the loop running as it would.
            const auto pause = Clock::now() + std::chrono::milliseconds(20);
            // Sleeping instead would leave 20 ms of signals unread, and the next key would be
            // charged for them.
            while (Clock::now() < pause) {
                Turn();
            }
        }
        std::sort(times.begin(), times.end());
        if (!times.empty()) {
            // With 200 times the indexes are 100, 190 and 199. The division rounds down, so a
            // single time gives index 0 for both and stays in range.
            figures.medianMs = times[times.size() / 2];
            figures.p95Ms = times[times.size() * 95 / 100];
            figures.maxMs = times.back();
        }
        return figures;
    }

    fixtures::MusicFolder music;
    PrivateBus bus;
    RecordingOwner owner;
    jukebox::JukeboxProgram program;
    std::unique_ptr<FakePlayer> player;
    std::unique_ptr<mpris::JukeboxChooser> chooser;
    std::unique_ptr<CITunesPage> page;
    int m_link[2] = {-1, -1};
    Clock::time_point m_nextPoll = Clock::now();
};

void Print(const char* name, const Figures& f) {
    std::printf("%-28s median %6.2f ms  p95 %6.2f ms  max %6.2f ms  missed %d\n", name, f.medianMs,
                f.p95Ms, f.maxMs, f.missed);
}

// Runs the loop for that long, the page polled, with keys back and forth
// every 20 ms or none.
Figures Phase(Bench& bench, double seconds, bool keys) {
    const auto end = Clock::now() + std::chrono::duration<double>(seconds);
    Figures all;
    if (!keys) {
        while (Clock::now() < end) {
            bench.Turn();
        }
        return all;
    }
    while (Clock::now() < end) {
        const Figures some = bench.Measure(10);
        all.missed += some.missed;
        all.maxMs = std::max(all.maxMs, some.maxMs);
        all.medianMs = some.medianMs;
        all.p95Ms = std::max(all.p95Ms, some.p95Ms);
    }
    return all;
}

void PrintMemory(const char* name, double quietMb) {
    const double rss = fixtures::ResidentMb();
    std::printf("%-34s resident %7.1f MB (%+7.1f MB on quiet), peak so far %7.1f MB\n", name, rss,
                rss - quietMb, fixtures::ResidentMb("VmHWM"));
}

}  // namespace

int main(int argc, char** argv) {
    const double seconds = argc > 1 ? std::strtod(argv[1], nullptr) : 10.0;
    const int floodRate = argc > 2 ? std::atoi(argv[2]) : 72000;
    Bench bench;
    if (!bench.SetUp()) {
        std::printf("dbus-daemon is missing: nothing measured\n");
        return 0;
    }
    constexpr int kPresses = 200;
    for (const int rate : {0, 2000, 10000, 50000}) {
        bench.player->Flood(rate);
        const long before = bench.player->Sent();
        const long seenBefore = bench.chooser->LastPlayer()->SignalsSeen();
        const auto start = Clock::now();
        const Figures figures = bench.Measure(kPresses);
        const double spent = std::chrono::duration<double>(Clock::now() - start).count();
        char name[64];
        std::snprintf(name, sizeof name, "%6.0f signals/s sent,",
                      (bench.player->Sent() - before) / spent);
        Print(name, figures);
        std::printf("%6.0f signals/s handled by the page's jukebox\n",
                    (bench.chooser->LastPlayer()->SignalsSeen() - seenBefore) / spent);
    }
    bench.player->Flood(0);

    std::printf("\nmemory, %.0f s a phase, a flood of %d signals/s asked for:\n", seconds,
                floodRate);
    Phase(bench, seconds, false);
    const double quiet = fixtures::ResidentMb();
    PrintMemory("quiet, polled", quiet);
    const auto link = bench.chooser->LastPlayer();
    for (const bool keys : {false, true}) {
        const long sent = bench.player->Sent();
        const long seen = link->SignalsSeen();
        bench.player->Flood(floodRate);
        const Figures figures = Phase(bench, seconds, keys);
        bench.player->Flood(0);
        PrintMemory(keys ? "flooded, keys every 20 ms" : "flooded, polled only", quiet);
        std::printf("%34s %.0f signals/s sent, %.0f handled, read queue at most %llu\n", "",
                    (bench.player->Sent() - sent) / seconds, (link->SignalsSeen() - seen) / seconds,
                    static_cast<unsigned long long>(link->Bus().MostQueued()));
        if (keys) {
            Print("  keys meanwhile:", figures);
        }
    }
    bench.player.reset();
    Phase(bench, seconds, false);
    PrintMemory("the player gone, polled", quiet);
    return 0;
}
