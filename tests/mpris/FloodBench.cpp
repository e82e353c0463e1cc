// Key-to-frame on the iTunes page over an MPRIS player that floods the bus
// with PropertiesChanged signals, against the same player quiet. The loop
// polls the page every 50 ms as the main window's timer does. Prints the
// figures.
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <thread>
#include <vector>

#include "itunes/CITunesPage.h"
#include "mpris/BusClient.h"
#include "mpris/FakePlayer.h"
#include "mpris/PrivateBus.h"
#include "powerpoint/RecordingOwner.h"
#include "support/MusicFolder.h"
#include "targets/jukebox/JukeboxProgram.h"
#include "targets/mpris/BusConnection.h"
#include "targets/mpris/JukeboxChooser.h"
#include "ui/SettingsStore.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Figures {
    double medianMs = 0;
    double p95Ms = 0;
    double maxMs = 0;
    int missed = 0;
};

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
            while (::read(m_link[1], &byte, 1) == 1) {
                page->OnLinkByte(static_cast<std::uint8_t>(byte));
            }
        });
        Key('S');
        return chooser->LastPlayer() != nullptr;
    }

    // The time from the key's byte on the link to the page's next frame.
    double Key(char code) {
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
            while (Clock::now() < pause) {
                Turn();
            }
        }
        std::sort(times.begin(), times.end());
        if (!times.empty()) {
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

}  // namespace

int main() {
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
        const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        char name[64];
        std::snprintf(name, sizeof name, "%6.0f signals/s sent,",
                      (bench.player->Sent() - before) / seconds);
        Print(name, figures);
        std::printf("%6.0f signals/s handled by the page's jukebox\n",
                    (bench.chooser->LastPlayer()->SignalsSeen() - seenBefore) / seconds);
    }
    bench.player->Flood(0);
    return 0;
}
