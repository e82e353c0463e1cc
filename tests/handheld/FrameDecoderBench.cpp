/*
 * Measures how fast FrameDecoder turns bytes into events for a full state, one notes frame of the
 * longest kind, and noise with a frame behind it. Each benchmark builds its stream once; Decode
 * then feeds it in pieces of the size given by Arg. One decoder serves all iterations, so a stream
 * has to end on the last byte of a frame, or the next round would begin in the middle of one.
 */
#include <benchmark/benchmark.h>

#include <string>

#include "handheld/WorkedExample.h"
#include "link/FrameDecoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Decodes `stream` in pieces of `piece` bytes, again and again.
void Decode(benchmark::State& state, const Bytes& stream) {
    const auto piece = static_cast<std::size_t>(state.range(0));
    wire::FrameDecoder decoder;
    std::size_t events = 0;
    for (auto _ : state) {
        for (std::size_t at = 0; at < stream.size(); at += piece) {
            const auto out =
                decoder.Feed(std::span(stream).subspan(at, std::min(piece, stream.size() - at)));
            events += out.size();
        }
        benchmark::DoNotOptimize(events);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.size()));
}

void FullState(benchmark::State& state) {
    Decode(state, handheld_test::Joined(handheld_test::kITunesFullState));
}

void LongNotes(benchmark::State& state) {
    // TextPayload cuts the 600 characters to 500 and adds the terminator, hence the 501 in the
    // header.
    const Bytes payload = wire::TextPayload(std::string(600, 'n'));
    const auto header = wire::FrameHeader(wire::FrameType::NotesText, 501);
    Bytes stream(header.begin(), header.end());
    stream.insert(stream.end(), payload.begin(), payload.end());
    Decode(state, stream);
}

void NoiseThenFrame(benchmark::State& state) {
    Bytes stream(4096, 'n');
    stream.insert(stream.end(), handheld_test::kReadyFrame.begin(),
                  handheld_test::kReadyFrame.end());
    Decode(state, stream);
}

BENCHMARK(FullState)->Arg(1)->Arg(7)->Arg(4096);
BENCHMARK(LongNotes)->Arg(1)->Arg(64)->Arg(4096);
BENCHMARK(NoiseThenFrame)->Arg(1)->Arg(4096);

}  // namespace
