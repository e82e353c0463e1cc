// A music folder that does not exist yet is waited for through its nearest
// existing parent: when it appears, however many folders on the way come
// with it, it counts as a change and is watched from then on.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>

#include "support/TempFolder.h"
#include "targets/media/FolderWatcher.h"
#include "ui/ManualEventLoop.h"

namespace {

class FolderWatcherTest : public ::testing::TestWithParam<media::FolderWatcher::Scope> {
protected:
    // Lets the loop see the watcher's descriptor until done() holds (at most 3 s).
    bool PollUntil(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(3);
        while (!done() && std::chrono::steady_clock::now() < end) {
            loop.PollIo(10);
        }
        return done();
    }

    ui::ManualEventLoop loop;
    fixtures::TempFolder home;
    int changes = 0;
};

TEST_P(FolderWatcherTest, AFolderThatAppearsLaterIsPickedUp) {
    const std::filesystem::path music = home.Path() / "a" / "b" / "Music";
    media::FolderWatcher watcher(loop, music, GetParam(), [this] { ++changes; });
    EXPECT_FALSE(watcher.IsWatching());

    std::filesystem::create_directory(home.Path() / "a");
    loop.PollIo(10);
    std::filesystem::create_directories(music);  // two folders at once
    ASSERT_TRUE(PollUntil([&] { return watcher.IsWatching(); })) << "the folder came";
    EXPECT_TRUE(PollUntil([&] { return changes >= 1; })) << "its coming is a change";

    const int before = changes;
    std::ofstream(music / "Night.m3u") << "first.wav\n";
    EXPECT_TRUE(PollUntil([&] { return changes > before; })) << "watched from then on";
}

INSTANTIATE_TEST_SUITE_P(Scopes, FolderWatcherTest,
                         ::testing::Values(media::FolderWatcher::Scope::PlaylistFiles,
                                           media::FolderWatcher::Scope::MusicTree),
                         [](const auto& info) {
                             return info.param == media::FolderWatcher::Scope::MusicTree
                                        ? std::string("MusicTree")
                                        : std::string("PlaylistFiles");
                         });

}  // namespace
