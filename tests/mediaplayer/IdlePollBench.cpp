// How much a poll of the media player page costs against the real player
// while it plays: the idle tick that runs every 50 ms while the handheld
// sends nothing, and a poll that sees a change and asks the eight
// availability questions. A benchmark program, not a test.
#include <benchmark/benchmark.h>

#include <chrono>

#include "mediaplayer/CMediaPlayerPage.h"
#include "powerpoint/RecordingOwner.h"
#include "resources/ResourceIds.h"
#include "support/MusicFolder.h"
#include "targets/media/ManualCdDrives.h"
#include "targets/player/PlayerProgram.h"

namespace {

struct PlayingPage {
    PlayingPage() {
        // Long enough not to end while the benchmark runs.
        music.AddSong({"long.wav", "Long Song", "Artist", 120000});
        music.AddM3u("Long.m3u", {"long.wav"});
        program.Register(owner.registry);
        page.Create();
        page.ShowWindow(ui::SW_SHOW);
        page.RefreshStatus();
        auto* list = page.Item<ui::ComboBox>(resources::IDC_PLAYLIST);
        list->SelectFromUser(list->FindStringExact("Long"));
        page.RefreshStatus();
        page.Item<ui::Button>(resources::IDC_START)->Click();
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (page.Player().GetPlayState() != 3 && std::chrono::steady_clock::now() < deadline) {
            owner.loop.PollIo(10);
            owner.loop.DeliverPosted();
        }
        page.RefreshStatus();
    }
    ~PlayingPage() { page.CloseTarget(); }

    fixtures::MusicFolder music;
    RecordingOwner owner;
    player::PlayerProgram program{owner.desktop, music.Path(),
                                  std::make_shared<media::ManualCdDrives>(1),
                                  media::AudioOutput{"autoaudiosink", true}};
    CMediaPlayerPage page{&owner, &owner.mainWindow};
};

void IdlePollWhilePlaying(benchmark::State& state) {
    PlayingPage playing;
    playing.program.Calls().Clear();
    for (auto _ : state) {
        playing.page.RefreshStatus();
    }
    state.counters["calls_per_poll"] =
        benchmark::Counter(static_cast<double>(playing.program.Calls().Total()) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(IdlePollWhilePlaying);

// A poll that sees a change: the state forgotten first, so that each poll
// describes the state afresh and sends it.
void PollAfterAChange(benchmark::State& state) {
    PlayingPage playing;
    playing.program.Calls().Clear();
    for (auto _ : state) {
        playing.page.CloseTarget();
        playing.page.RefreshStatus();
    }
    state.counters["calls_per_poll"] =
        benchmark::Counter(static_cast<double>(playing.program.Calls().Total()) /
                           static_cast<double>(state.iterations()));
}
BENCHMARK(PollAfterAChange);

}  // namespace
