// Two paths over the bus, each beside its floor in the same run:
//  - the jukebox page over mpv: a skip key until the handheld's frame with
//    the new title, the loop polling the page every 50 ms as the main window
//    does; the floor is a D-Bus Next followed by reading Metadata;
//  - Deskwand's own jukebox on the bus: a volume key until a listener on
//    another connection has the PropertiesChanged; the floor is a
//    PropertiesChanged sent from a third connection to that listener.
// Prints the figures.
#include <systemd/sd-bus.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "itunes/CITunesPage.h"
#include "mpris/BusClient.h"
#include "mpris/MpvPlayer.h"
#include "mpris/PrivateBus.h"
#include "powerpoint/RecordingOwner.h"
#include "resources/ResourceIds.h"
#include "support/MusicFolder.h"
#include "targets/jukebox/JukeboxProgram.h"
#include "targets/mpris/BusConnection.h"
#include "targets/mpris/JukeboxChooser.h"
#include "targets/mpris/JukeboxPublisher.h"
#include "ui/ComboBox.h"

namespace {

using Clock = std::chrono::steady_clock;

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Print(const char* name, std::vector<double> values, int missed = 0) {
    if (values.empty()) {
        std::printf("%-46s nothing measured\n", name);
        return;
    }
    std::sort(values.begin(), values.end());
    const auto at = [&](double share) {
        return values[std::min(values.size() - 1, static_cast<std::size_t>(share * values.size()))];
    };
    std::printf("%-46s median %7.2f ms  p99 %7.2f ms  max %7.2f ms  missed %d\n", name, at(0.5),
                at(0.99), values.back(), missed);
}

// A connection of its own, on its own thread, that counts the
// PropertiesChanged signals of the player path and keeps the time of the last.
class Listener {
public:
    explicit Listener(const std::string& address) {
        sd_bus_new(&m_bus);
        sd_bus_set_address(m_bus, address.c_str());
        sd_bus_set_bus_client(m_bus, 1);
        if (sd_bus_start(m_bus) < 0) {
            return;
        }
        sd_bus_match_signal(m_bus, nullptr, nullptr, "/org/mpris/MediaPlayer2",
                            "org.freedesktop.DBus.Properties", "PropertiesChanged",
                            &Listener::OnSignal, this);
        // The match is in place once the bus has answered a call after it.
        sd_bus_call_method(m_bus, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                           "org.freedesktop.DBus", "GetId", nullptr, nullptr, "");
        m_thread = std::thread([this] {
            while (!m_stop) {
                while (sd_bus_process(m_bus, nullptr) > 0) {
                }
                sd_bus_wait(m_bus, 20000);
            }
        });
    }
    ~Listener() {
        m_stop = true;
        if (m_thread.joinable()) {
            m_thread.join();
        }
        sd_bus_flush_close_unref(m_bus);
    }
    long Count() const { return m_count; }
    Clock::time_point Last() const { return Clock::time_point(Clock::duration(m_last.load())); }

private:
    static int OnSignal(sd_bus_message*, void* self, sd_bus_error*) {
        auto* listener = static_cast<Listener*>(self);
        listener->m_last = Clock::now().time_since_epoch().count();
        ++listener->m_count;
        return 0;
    }
    sd_bus* m_bus = nullptr;
    std::atomic<bool> m_stop{false};
    std::atomic<long> m_count{0};
    std::atomic<Clock::rep> m_last{0};
    std::thread m_thread;
};

class Bench {
public:
    explicit Bench(std::string choice)
        : m_choice(std::move(choice)),
          program(owner.desktop, {Songs()}, media::AudioOutput{"fakesink", true}),
          chooser(
              program, [this] { return m_choice; },
              [this] { return mpris::BusConnection::Open(owner.loop, bus.Address()); }) {
        chooser.Register(owner.registry);
    }
    ~Bench() { page.reset(); }

    std::filesystem::path Songs() {
        music.AddSong({"first.wav", "First Song", "Artist A", 600000});
        music.AddSong({"second.wav", "Second Song", "Artist B", 600000});
        music.AddM3u("Evening.m3u", {"first.wav", "second.wav"});
        return music.Path();
    }

    void Open() {
        page = std::make_unique<CITunesPage>(&owner, &owner.mainWindow);
        page->Create();
        page->ShowWindow(ui::SW_SHOW);
        page->RefreshStatus();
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
    bool TurnUntil(const std::function<bool()>& done, int ms) {
        const auto deadline = Clock::now() + std::chrono::milliseconds(ms);
        while (!done() && Clock::now() < deadline) {
            Turn();
        }
        return done();
    }
    std::string LastText() const {
        const auto texts = owner.Texts(wire::FrameType::StatusText);
        return texts.empty() ? "" : texts.back();
    }
    void Pause(int ms) {
        const auto end = Clock::now() + std::chrono::milliseconds(ms);
        while (Clock::now() < end) {
            Turn();
        }
    }

    std::string m_choice;
    fixtures::MusicFolder music;
    PrivateBus bus;
    RecordingOwner owner;
    jukebox::JukeboxProgram program;
    mpris::JukeboxChooser chooser;
    std::unique_ptr<CITunesPage> page;
    Clock::time_point m_nextPoll = Clock::now();
};

void OverMpv(int presses) {
    // The setting names a player by what follows the MPRIS prefix.
    Bench bench("mpv");
    if (!bench.bus.Started() || MpvPlayer::PluginPath().empty()) {
        std::printf("dbus-daemon or mpv-mpris is missing: the skip is not measured\n");
        return;
    }
    BusClient client(bench.bus.Address());
    MpvPlayer mpv(bench.bus, {bench.music.File("first.wav"), bench.music.File("second.wav")});
    const auto opened = Clock::now() + std::chrono::seconds(10);
    while (client.Title(MpvPlayer::kBusName).empty() && Clock::now() < opened) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    bench.Open();
    bench.page->OnLinkByte('S');
    if (!bench.TurnUntil([&] { return bench.LastText() == "First Song - Artist A"; }, 5000)) {
        std::printf("mpv did not play: the skip is not measured (the handheld shows \"%s\")\n",
                    bench.LastText().c_str());
        return;
    }
    std::vector<double> keys;
    int missed = 0;
    for (int i = 0; i < presses; ++i) {
        const bool next = i % 2 == 0;
        const std::string expected = next ? "Second Song - Artist B" : "First Song - Artist A";
        const auto start = Clock::now();
        bench.page->OnLinkByte(next ? 'L' : 'F');
        if (bench.TurnUntil([&] { return bench.LastText() == expected; }, 2000)) {
            keys.push_back(Ms(Clock::now() - start));
        } else {
            ++missed;
        }
        bench.Pause(30);
    }
    // The floor: the bus call and one reading, from a connection of its own.
    std::vector<double> floor;
    for (int i = 0; i < presses; ++i) {
        const auto start = Clock::now();
        client.Call(MpvPlayer::kBusName, BusClient::kPlayer, i % 2 == 0 ? "Next" : "Previous");
        client.Title(MpvPlayer::kBusName);
        floor.push_back(Ms(Clock::now() - start));
        bench.Pause(30);
    }
    // What mpv allows: the bus call, then readings until it has loaded the
    // new track (its title from the tags, not the file name).
    std::vector<double> loaded;
    int unloaded = 0;
    for (int i = 0; i < presses; ++i) {
        const bool next = i % 2 == 0;
        const std::string expected = next ? "Second Song" : "First Song";
        const auto start = Clock::now();
        const auto deadline = start + std::chrono::seconds(2);
        client.Call(MpvPlayer::kBusName, BusClient::kPlayer, next ? "Next" : "Previous");
        while (client.Title(MpvPlayer::kBusName) != expected && Clock::now() < deadline) {
        }
        if (Clock::now() < deadline) {
            loaded.push_back(Ms(Clock::now() - start));
        } else {
            ++unloaded;
        }
        bench.Pause(30);
    }
    Print("floor: D-Bus Next + Get Metadata", floor);
    Print("mpv: Next + Get Metadata until the new title", loaded, unloaded);
    Print("skip key to the frame with the new title", keys, missed);
}

void OwnJukebox(int presses) {
    Bench bench(mpris::JukeboxChooser::kBuiltin);
    if (!bench.bus.Started()) {
        std::printf("dbus-daemon is missing: the own player is not measured\n");
        return;
    }
    bench.Open();
    BusClient client(bench.bus.Address());
    if (bench.chooser.Publisher() == nullptr ||
        !client.WaitForOwner(mpris::JukeboxPublisher::kBusName, true, 3000)) {
        std::printf("the jukebox is not on the bus: not measured\n");
        return;
    }
    auto* list = bench.page->Item<ui::ComboBox>(resources::IDC_PLAYLIST);
    list->SelectFromUser(list->FindStringExact("Evening"));
    bench.page->OnLinkByte('S');
    bench.TurnUntil([&] { return bench.LastText() == "First Song - Artist A"; }, 5000);
    Listener listener(bench.bus.Address());
    bench.Pause(300);
    std::vector<double> keys;
    int missed = 0;
    for (int i = 0; i < presses; ++i) {
        const long before = listener.Count();
        const auto start = Clock::now();
        bench.page->OnLinkByte(i % 2 == 0 ? '+' : '-');
        if (bench.TurnUntil([&] { return listener.Count() > before; }, 2000)) {
            keys.push_back(Ms(listener.Last() - start));
        } else {
            ++missed;
        }
        bench.Pause(20);
    }
    std::vector<double> floor;
    for (int i = 0; i < presses; ++i) {
        const long before = listener.Count();
        const auto start = Clock::now();
        client.EmitVolumeChanged(i % 2 == 0 ? 0.5 : 0.6);
        bench.TurnUntil([&] { return listener.Count() > before; }, 2000);
        floor.push_back(Ms(listener.Last() - start));
        bench.Pause(20);
    }
    Print("floor: a PropertiesChanged over the bus", floor);
    Print("volume key to PropertiesChanged (own jukebox)", keys, missed);
}

}  // namespace

int main() {
    OverMpv(200);
    OwnJukebox(200);
    return 0;
}
