/*
 * Runs each of the player's ways of opening a file while a helper swaps the file's name for a
 * named pipe, and fails if one of them blocks. A table pairs each way with a file name, its
 * contents and a function that does the opening, and a loop sets up a new swap for each.
 */
#include <fstream>
#include <functional>
#include <iterator>

#include "PlayerTestBase.h"
#include "support/PipeSwap.h"
#include "targets/media/CoverArt.h"
#include "targets/media/Playback.h"
#include "targets/media/PlaylistFile.h"
#include "targets/media/TagReader.h"

namespace {

class OpenRaceTest : public PlayerTestBase {};

// Every way a music file or playlist is opened, with its name swapped for a
// named pipe between any look at it and the open: none ever waits for the
// pipe.
TEST_F(OpenRaceTest, NoOpenOfANameSwappedForAPipeBlocks) {
    // A real song's bytes are reused as contents, so the tag, cover and playback cases start from
    // a file that is valid until the swap.
    std::ifstream in(music.AddSong({"song.wav", "Song", "Band", 300}), std::ios::binary);
    const std::string song(std::istreambuf_iterator<char>(in), {});
    media::Playback playback(loop, output);
    const struct {
        const char* what;
        const char* name;
        std::string contents;
        std::function<void(const std::filesystem::path&)> open;
    } cases[] = {
        {"playlist", "list.m3u", "song.wav\n",
         [](const auto& path) { media::PlaylistFile::Read(path); }},
        {"tags", "tags.wav", song, [](const auto& path) { media::TagReader::Read(path); }},
        {"cover in the tags", "cover.wav", song,
         [](const auto& path) { media::CoverArt::Embedded(path); }},
        {"cover file", "cover.jpg", "\xFF\xD8 not much of a picture",
         [](const auto& path) {
             // The cover is not named here: Read gets a track in the same folder and has to come
             // upon cover.jpg itself.
             media::Track track;
             track.path = path.parent_path() / "song.wav";
             media::CoverArt::Read(track);
         }},
        {"playback", "play.wav", song,
         [&](const auto& path) {
             auto playlist = std::make_shared<media::Playlist>();
             playlist->tracks.push_back(media::Track{path, "", "play", "", 0, ""});
             playback.SetPlaylist(playlist);
             playback.Play();
             playback.Stop();
         }},
    };
    for (const auto& c : cases) {
        fixtures::PipeSwap swap(music.File(c.name), c.contents);
        EXPECT_TRUE(swap.NeverBlocks([&] { c.open(music.File(c.name)); }, 300))
            << c.what << ": an open blocked on the named pipe";
    }
}

}  // namespace
