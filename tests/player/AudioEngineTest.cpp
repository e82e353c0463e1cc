// GStreamer's first start (which may build its plugin registry) runs on the
// loop's worker: what is asked of the engine meanwhile waits for it, and a
// failure to start is told as it is when playback is asked for later.
#include <gst/gst.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <memory>

#include "support/MusicFolder.h"
#include "support/PageDriver.h"
#include "support/TempFolder.h"
#include "targets/media/AudioEngine.h"
#include "targets/media/Playback.h"
#include "ui/ManualEventLoop.h"

namespace {

const media::AudioOutput kSilent{"autoaudiosink", true};

std::shared_ptr<media::Playlist> OneTone(const fixtures::MusicFolder& music, int lengthMs) {
    auto playlist = std::make_shared<media::Playlist>();
    playlist->name = "Tones";
    playlist->tracks.push_back({music.File("tone.wav"), "", "Tone", "", lengthMs, ""});
    return playlist;
}

TEST(AudioEngineTest, WhatIsAskedBeforeGStreamerHasStartedFollowsOnceItHas) {
    fixtures::MusicFolder music;
    music.AddSong({"tone.wav", "", "", 5000});
    if (gst_is_initialized()) {
        GTEST_SKIP() << "GStreamer was started earlier in this process";
    }
    ui::ManualEventLoop loop;
    loop.HoldBackgroundWork(true);
    media::Playback playback(loop, kSilent);
    ASSERT_EQ(loop.PendingBackgroundWork(), 1u) << "the start is not the worker's";
    // Gone before its start has finished: that start's end finds no engine.
    auto gone = std::make_unique<media::AudioEngine>(loop, kSilent);
    gone.reset();

    playback.SetPlaylist(OneTone(music, 5000));
    playback.SetVolume(20);
    playback.Play();
    EXPECT_EQ(playback.State(), media::PlayState::Transitioning);
    EXPECT_EQ(playback.Note(), "");
    while (loop.RunBackgroundWork()) {
    }
    EXPECT_TRUE(fixtures::PumpUntil(
        loop, [&] { return playback.State() == media::PlayState::Playing; }, 5000))
        << "waited for the item asked for before the start to play; state "
        << static_cast<int>(playback.State()) << ", note " << playback.Note();
    EXPECT_TRUE(playback.IsSilent());
}

// Without GStreamer's playbin, in a process of its own whose GStreamer sees
// no plugins: a play asked for before the start finished fails as one asked
// for afterwards does.
TEST(AudioEngineTest, AStartWithoutPlaybinFailsPlaybackAsLaterOnes) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    fixtures::MusicFolder music;
    music.AddSong({"tone.wav", "", "", 300});
    fixtures::TempFolder plugins;
    const auto playWithoutPlugins = [&] {
        ::setenv("GST_PLUGIN_SYSTEM_PATH_1_0", plugins.Path().c_str(), 1);
        ::setenv("GST_PLUGIN_PATH_1_0", plugins.Path().c_str(), 1);
        ::setenv("GST_REGISTRY_1_0", plugins.File("registry.bin").c_str(), 1);
        bool failsAlike = false;
        {
            ui::ManualEventLoop loop;
            loop.HoldBackgroundWork(true);
            media::Playback playback(loop, kSilent);
            playback.SetPlaylist(OneTone(music, 300));
            playback.Play();
            const bool waited = playback.State() == media::PlayState::Transitioning;
            const bool started = loop.RunBackgroundWork();
            const std::string first = playback.Note();
            const bool stopped = playback.State() == media::PlayState::Stopped;
            playback.Play();
            const bool sameLater =
                playback.State() == media::PlayState::Stopped && playback.Note() == first;
            std::cerr << "note: " << first << "\n"
                      << "waited " << waited << ", started " << started << ", stopped " << stopped
                      << ", the same later " << sameLater << "\n";
            failsAlike = waited && started && stopped && sameLater;
        }
        // This process ends here: its own folders go first.
        std::filesystem::remove_all(plugins.Path());
        std::filesystem::remove_all(music.Path());
        std::exit(failsAlike ? 0 : 1);
    };
    EXPECT_EXIT(playWithoutPlugins(), testing::ExitedWithCode(0),
                "note: Could not play \"Tone\": GStreamer's playbin is not installed");
}

}  // namespace
