/*
 * Times two ways of scanning the same generated music folder: with a new library on each pass, and
 * with one library that has scanned before. The folder is filled once in main and only read
 * afterwards, so both work on the same files.
 */
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "support/MusicFolder.h"
#include "targets/media/Library.h"

// Scanning a library of 2 000 tagged tracks in 100 playlists: the first
// scan reads every file's tags, a rescan (after a playlist file changed)
// reads only what changed.
namespace {

// The benchmark names in main spell out 2000 tracks and 100 playlists; change them along with
// these numbers.
constexpr int kPlaylists = 100;
constexpr int kTracksEach = 20;

void Fill(fixtures::MusicFolder& music) {
    for (int p = 0; p < kPlaylists; ++p) {
        std::vector<std::string> lines{"#EXTM3U"};
        for (int t = 0; t < kTracksEach; ++t) {
            const std::string name =
                "album" + std::to_string(p) + "/track" + std::to_string(t) + ".wav";
            music.AddSong({name, "Track " + std::to_string(t), "Artist " + std::to_string(p), 20});
            lines.push_back("#EXTINF:1,Artist - Track");
            lines.push_back(name);
        }
        music.AddM3u("Playlist " + std::to_string(p) + ".m3u", lines);
    }
}

void FirstScan(benchmark::State& state, const fixtures::MusicFolder& music) {
    for (auto _ : state) {
        // Built inside the timed loop, so no pass can profit from tags an earlier one has read.
        media::Library library(music.Path());
        library.Scan();
        benchmark::DoNotOptimize(library.Playlists().size());
    }
    // 100 playlists of 20 tracks count as 2000 items per pass, so the reported rate is tracks per
    // second.
    state.SetItemsProcessed(state.iterations() * kPlaylists * kTracksEach);
}

void Rescan(benchmark::State& state, const fixtures::MusicFolder& music) {
    media::Library library(music.Path());
    // Fills the library before timing starts. Nothing in the folder changes afterwards, so the
    // loop measures scans that find nothing new.
    library.Scan();
    for (auto _ : state) {
        library.Scan();
        benchmark::DoNotOptimize(library.Playlists().size());
    }
    state.SetItemsProcessed(state.iterations() * kPlaylists * kTracksEach);
}

}  // namespace

int main(int argc, char** argv) {
    // One folder for both benchmarks, removed when the program ends.
    fixtures::MusicFolder music;
    Fill(music);
    // The lambdas hold the folder by reference, so it has to live until RunSpecifiedBenchmarks
    // returns.
    benchmark::RegisterBenchmark("FirstScan/2000tracks/100playlists", [&](benchmark::State& state) {
        FirstScan(state, music);
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("Rescan/2000tracks/100playlists", [&](benchmark::State& state) {
        Rescan(state, music);
    })->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
