// What one poll of the iTunes page costs while a playlist is selected and
// the jukebox plays: the idle poll (no change) and a poll after an action.
#include <benchmark/benchmark.h>

#include "itunes/ITunesPageFixture.h"
#include "resources/ResourceIds.h"

namespace {

class PollFixture : public ITunesPageFixture {
public:
    void TestBody() override {}
    using ITunesPageFixture::page;
    using ITunesPageFixture::StartPlaying;
};

void IdlePoll(benchmark::State& state) {
    PollFixture fixture;
    fixture.StartPlaying("Evening");
    for (auto _ : state) {
        fixture.page->RefreshStatus();
    }
}
BENCHMARK(IdlePoll);

void VolumeKeyThenPoll(benchmark::State& state) {
    PollFixture fixture;
    fixture.StartPlaying("Evening");
    for (auto _ : state) {
        // A volume key (two calls and the output's volume set) does not poll
        // by itself, and the volume is not part of the status, so the poll
        // after it is an idle one.
        fixture.page->OnLinkByte('+');
        fixture.page->RefreshStatus();
    }
}
BENCHMARK(VolumeKeyThenPoll);

}  // namespace

BENCHMARK_MAIN();
