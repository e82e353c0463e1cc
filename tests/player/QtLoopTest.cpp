// The player on the Qt host's event loop: its bus, its scan timer and its
// folder watcher are descriptors that loop watches, so playback moves on and
// events arrive with no loop of the player's own.
#include <gtest/gtest.h>

#include <QCoreApplication>

#include "PlayerTestBase.h"
#include "automation/HostedControl.h"
#include "qt/QtEventLoop.h"

namespace {

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

Variant Get(const DispatchRef& object, int dispid) {
    return object->Invoke(dispid, CallKind::PropertyGet, {});
}

TEST(QtLoopTest, PlaybackAndEventsMoveOnTheHostsLoop) {
    char name[] = "player_qt_tests";
    char* argv[] = {name, nullptr};
    int argc = 1;
    QCoreApplication app(argc, argv);
    qt::QtEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop(loop, host);
    fixtures::MusicFolder music;
    music.AddSampleLibrary();
    player::PlayerProgram program(desktop, music.Path(), std::make_shared<media::ManualCdDrives>(0),
                                  media::AudioOutput{"autoaudiosink", true});
    const DispatchRef control = program.CreateControl();
    auto sink = std::make_shared<RecordingSink>();
    dynamic_cast<automation::HostedControl&>(*control).Events().Advise(sink);
    // The library is read on the loop's worker: first as its files name the
    // tracks, then with their tags.
    ASSERT_TRUE(loop.RunUntil([&] { return sink->CountOf(5810) == 2; }, 5000))
        << "the library's lists did not come";

    const Variant morning[] = {"Morning"};
    const DispatchRef found =
        Get(control, 9).AsDispatch()->Invoke(554, CallKind::Method, morning).AsDispatch();
    const Variant first[] = {0};
    const Variant playlist[] = {found->Invoke(502, CallKind::Method, first)};
    control->Invoke(13, CallKind::PropertyPut, playlist);
    ASSERT_TRUE(loop.RunUntil([&] { return Get(control, 10).AsInt() == 3; }, 5000));
    // Both items play through to the end of the playlist.
    std::vector<std::string> heard;
    EXPECT_TRUE(loop.RunUntil(
        [&] {
            const DispatchRef media = Get(control, 6).AsDispatch();
            const std::string item = media ? Get(media, 764).AsText() : "";
            if (heard.empty() || heard.back() != item) {
                heard.push_back(item);
            }
            return Get(control, 10).AsInt() == 1;
        },
        5000));
    EXPECT_EQ(heard, (std::vector<std::string>{"Second Song", "First Song"}));

    music.AddM3u("Night.m3u", {"first.wav"});
    EXPECT_TRUE(loop.RunUntil([&] { return sink->CountOf(5810) > 2; }, 5000));
}

// GStreamer starts on the loop's worker; a play asked for at once, before
// that start has finished, begins once it has.
TEST(QtLoopTest, APlayAskedForAtOnceBeginsAfterGStreamerHasStarted) {
    char name[] = "player_qt_tests";
    char* argv[] = {name, nullptr};
    int argc = 1;
    QCoreApplication app(argc, argv);
    qt::QtEventLoop loop;
    fixtures::MusicFolder music;
    music.AddSong({"tone.wav", "", "", 5000});
    auto playlist = std::make_shared<media::Playlist>();
    playlist->tracks.push_back({music.File("tone.wav"), "", "Tone", "", 5000, ""});
    media::Playback playback(loop, media::AudioOutput{"autoaudiosink", true});
    playback.SetPlaylist(playlist);
    playback.Play();
    EXPECT_TRUE(loop.RunUntil([&] { return playback.State() == media::PlayState::Playing; }, 5000))
        << "waited for the item to play; state " << static_cast<int>(playback.State()) << ", note "
        << playback.Note();
}

}  // namespace
