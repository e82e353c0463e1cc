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

void PollAfterAction(benchmark::State& state) {
    PollFixture fixture;
    fixture.StartPlaying("Evening");
    for (auto _ : state) {
        // A volume key does not poll by itself; the poll then reports it.
        fixture.page->OnLinkByte('+');
        fixture.page->RefreshStatus();
    }
}
BENCHMARK(PollAfterAction);

}  // namespace

BENCHMARK_MAIN();
