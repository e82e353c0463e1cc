/*
 * Drives the jukebox through its automation interfaces and looks at the results through the
 * running program's own objects. App() creates the application, which must come before a test uses
 * program.Running(), and Show() selects a playlist without going through the browser window
 * object. Playback and folder watching advance only while the loop runs, so their results are
 * awaited with PumpUntil, while property calls and direct scans are checked at once. The tests
 * that count ids or hold back the folder reading set up their own source or open the page
 * themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <set>

#include "itunes/ITunesIds.h"
#include "itunes/ITunesPageFixture.h"
#include "itunes/IiTunes.h"
#include "player/RecordingSink.h"
#include "targets/jukebox/JukeboxSource.h"
#include "ui/ProbeWindow.h"

using automation::CallStatus;
namespace fs = std::filesystem;

// The jukebox program on its own, as a client other than the page calls it.
class JukeboxTest : public ITunesPageFixture {
protected:
    std::shared_ptr<itunes::IiTunes> App() {
        // A failed cast is reported but still returned as null, since a fatal assertion cannot be
        // used in a function that returns a value.
        auto app = std::dynamic_pointer_cast<itunes::IiTunes>(program.CreateApplication());
        EXPECT_NE(app, nullptr);
        return app;
    }
    void Show(const std::shared_ptr<itunes::IiTunes>& app, std::int32_t playlistId) {
        // The pair is source id, then playlist id; 1 is the music folder's source. Running() is
        // dereferenced unchecked, so the application must have been created first.
        program.Running()->Select({1, playlistId});
        (void)app;
    }
    // The start value 7 differs from the 0 expected with no playlist, so an output the call did
    // not write shows up as a mismatch.
    struct Buttons {
        short previous = 7;
        std::int32_t playPauseStop = 7;
        short next = 7;
    };
    Buttons ButtonsOf(const std::shared_ptr<itunes::IiTunes>& app) {
        Buttons b;
        EXPECT_TRUE(app->GetPlayerButtonsState(&b.previous, &b.playPauseStop, &b.next).Succeeded());
        return b;
    }
};

TEST_F(JukeboxTest, ButtonsStateFollowsThePlayStateAndThePositionInThePlaylist) {
    const auto app = App();
    Buttons none = ButtonsOf(app);
    EXPECT_EQ(none.playPauseStop, 0) << "no playlist: nothing to play";
    EXPECT_EQ(none.previous, itunes::kFalse);
    EXPECT_EQ(none.next, itunes::kFalse);

    Show(app, 3);  // Evening: first, second, third
    EXPECT_EQ(ButtonsOf(app).playPauseStop, itunes::kPlayEnabled);
    ASSERT_TRUE(app->Play().Succeeded());
    // Play only begins the start; the player reaches the playing state while the loop runs, and
    // the buttons read before that could still be the old ones.
    ASSERT_TRUE(PumpUntil([&] { return PlayerState() == itunes::kPlayerPlaying; }));
    Buttons first = ButtonsOf(app);
    EXPECT_EQ(first.playPauseStop, itunes::kPauseEnabled);
    EXPECT_EQ(first.next, itunes::kTrue);
    // From index 0, two steps reach index 2, the last of three. The buttons are read without
    // running the loop, so the position has to change within the calls themselves.
    app->NextTrack();
    app->NextTrack();
    EXPECT_EQ(ButtonsOf(app).next, itunes::kFalse) << "the last track has no next";
    app->Pause();
    EXPECT_EQ(ButtonsOf(app).playPauseStop, itunes::kPlayEnabled);
}

TEST_F(JukeboxTest, VolumeIsClampedToZeroToHundred) {
    const auto app = App();
    // An out-of-range volume is accepted and moved to the nearer bound, not refused: 150 is kept
    // as 100 and -20 as 0. The -1 below lies outside the range, so a getter that wrote nothing
    // cannot pass.
    for (const auto& [asked, kept] : {std::pair{150, 100}, {-20, 0}, {42, 42}}) {
        ASSERT_TRUE(app->put_SoundVolume(asked).Succeeded());
        std::int32_t volume = -1;
        app->get_SoundVolume(&volume);
        EXPECT_EQ(volume, kept) << "asked " << asked;
    }
}

TEST_F(JukeboxTest, APlaylistIsShownOnlyFromThisJukeboxsOwnObjects) {
    const auto app = App();
    std::shared_ptr<itunes::IITBrowserWindow> browser;
    ASSERT_TRUE(app->get_BrowserWindow(&browser).Succeeded());
    // The application is a valid object of this very jukebox, but no playlist; being an object is
    // not enough to be selected.
    const automation::Variant foreign{automation::DispatchRef(app)};
    EXPECT_FALSE(browser->put_SelectedPlaylist(&foreign).Succeeded());
    const automation::Variant text{"Evening"};
    EXPECT_FALSE(browser->put_SelectedPlaylist(&text).Succeeded());
    EXPECT_FALSE(browser->put_SelectedPlaylist(nullptr).Succeeded());
    // No playlist was chosen before, so a refused value must leave the selection empty and not set
    // it halfway.
    EXPECT_FALSE(program.Running()->Selected().has_value());
}

TEST_F(JukeboxTest, AfterQuitItsObjectsFailCleanly) {
    const auto app = App();
    std::shared_ptr<itunes::IITSourceCollection> sources;
    // Taken before Quit and held across it: a client's reference stays callable after the jukebox
    // has quit, and the calls report failure.
    ASSERT_TRUE(app->get_Sources(&sources).Succeeded());
    ASSERT_TRUE(app->Quit().Succeeded());
    std::int32_t count = -1;
    EXPECT_FALSE(sources->get_Count(&count).Succeeded());
    EXPECT_EQ(count, -1) << "out-parameters untouched on failure";
    EXPECT_FALSE(app->Play().Succeeded());
}

TEST_F(JukeboxTest, DamagedAndMissingFilesAreListedAndSkippedWhenPlaying) {
    music.AddFile("broken.wav", "RIFF not really");
    // The order matters: the damaged file is index 0, the missing one index 1 and the playable one
    // index 2, which is the index awaited at the end.
    music.AddM3u("Broken.m3u", {"broken.wav", "missing.wav", "first.wav"});
    const auto app = App();
    // The lookup below does not run the loop, so the new playlist has to be listed by the time
    // this returns.
    program.Running()->Rescan();
    const jukebox::JukeboxSource& library = *program.Running()->Sources().front();
    // Points into the source's own list, so its id is read before the loop runs again.
    const auto* broken = [&]() -> const jukebox::JukeboxPlaylist* {
        for (const auto& playlist : library.Playlists()) {
            if (playlist.content->name == "Broken") {
                return &playlist;
            }
        }
        return nullptr;
    }();
    ASSERT_NE(broken, nullptr);
    EXPECT_EQ(broken->content->tracks.size(), 3u);
    Show(app, broken->id);
    app->Play();
    ASSERT_TRUE(PumpUntil([&] {
        return PlayerState() == itunes::kPlayerPlaying &&
               program.Running()->Player().CurrentIndex() == 2u;
    })) << "the two unplayable entries are skipped";
}

// The folder is read on the loop's worker: the window goes on handling its
// messages meanwhile, and the page lists what is known so far (the tracks
// as their files are named), then the whole with the tags.
TEST_F(JukeboxTest, TheListsFillWhileTheWindowKeepsHandlingMessages) {
    // Even lines name second.wav, so track 0 is "second" by its file name and "Second Song" once
    // its tags are read. That difference tells the two stages apart.
    std::vector<std::string> lines;
    for (int i = 0; i < 5000; ++i) {
        lines.push_back(i % 2 == 0 ? "second.wav" : "first.wav");
    }
    music.AddM3u("Large.m3u", lines);
    // Has to come before Open, which starts the jukebox and its first reading; held work then runs
    // one piece at a time, when the test asks for it.
    owner.loop.HoldBackgroundWork(true);
    Open();
    ASSERT_TRUE(program.Running()->IsScanning());
    const jukebox::JukeboxSource& library = *program.Running()->Sources().front();
    // Searches anew on every call, because the playlist's content changes between the listing and
    // the tags.
    const auto large = [&]() -> const media::Playlist* {
        for (const auto& playlist : library.Playlists()) {
            if (playlist.content->name == "Large") {
                return playlist.content.get();
            }
        }
        return nullptr;
    };
    EXPECT_EQ(large(), nullptr);

    ProbeWindow probe;
    probe.Create(owner.desktop);
    owner.loop.Post(probe, {ui::WM_USER + 1, 0, 0});
    owner.loop.DeliverPosted();
    ASSERT_EQ(probe.received.size(), 1u) << "the message waited for the reading";
    EXPECT_TRUE(program.Running()->IsScanning());

    // The player's own start may be the first work held: the listing is the
    // first reading of the folder.
    while (large() == nullptr && owner.loop.RunBackgroundWork()) {
        // Delivers what the finished piece of work posted, before the loop condition looks for the
        // list again.
        owner.loop.DeliverPosted();
    }
    ASSERT_NE(large(), nullptr) << "the listing did not show";
    EXPECT_EQ(large()->tracks.size(), 5000u);
    EXPECT_EQ(large()->tracks[0].name, "second") << "named by the file before the tags";
    const std::vector<std::string> entries = Entries();
    EXPECT_NE(std::find(entries.begin(), entries.end(), "Large"), entries.end())
        << "the page does not list what is known so far";

    // One more piece of work brings the tags, and only after its messages are delivered is the
    // scan over.
    ASSERT_TRUE(owner.loop.RunBackgroundWork());
    owner.loop.DeliverPosted();
    EXPECT_EQ(large()->tracks[0].name, "Second Song");
    EXPECT_FALSE(program.Running()->IsScanning());
}

// Playlist files come and go for as long as the jukebox runs (saved, deleted,
// saved again): the ids of files that went are forgotten, so none pile up,
// and no id is given twice, so an old reference never finds another list.
TEST_F(JukeboxTest, PlaylistFilesThatComeAndGoLeaveNoIdsBehind) {
    fixtures::MusicFolder folder;
    folder.AddSampleLibrary();
    // A source without a program around it: Scan is called directly and its result is read
    // straight after, with no loop or watcher involved.
    jukebox::JukeboxSource source(1, "Music", folder.Path());
    const auto idOf = [&](const std::string& name) -> std::int32_t {
        for (const auto& playlist : source.Playlists()) {
            if (playlist.content->name == name) {
                return playlist.id;
            }
        }
        // 0 stands for "not listed"; the assertions on "Evening" and "Passing" rely on no listed
        // playlist having that id.
        return 0;
    };
    source.Scan();
    const std::int32_t evening = idOf("Evening");
    ASSERT_NE(evening, 0);
    // Starts with the four ids of the sample library. Each round's insert must succeed, so 200
    // rounds end with 204 different ids.
    std::set<std::int32_t> given{jukebox::JukeboxSource::kLibraryPlaylistId, evening,
                                 idOf("Morning"), idOf("Empty")};
    for (int round = 0; round < 200; ++round) {
        folder.AddM3u("Passing.m3u", {"first.wav"});
        source.Scan();
        const std::int32_t passing = idOf("Passing");
        ASSERT_NE(passing, 0) << "round " << round;
        ASSERT_TRUE(given.insert(passing).second) << "id " << passing << " again, round " << round;
        folder.Remove("Passing.m3u");
        source.Scan();
        ASSERT_EQ(idOf("Passing"), 0) << "round " << round;
        ASSERT_EQ(idOf("Evening"), evening) << "a file that stays keeps its id, round " << round;
        // The library itself plus Evening, Morning and Empty; a fifth entry would be a leftover of
        // the passing file.
        ASSERT_EQ(source.Playlists().size(), 4u) << "round " << round;
    }
}

// The library is the whole folder's tree: music files and folders that come,
// change and go while the jukebox runs raise the database event and show in
// "Library", also in a subfolder made meanwhile; other files raise nothing.
TEST_F(JukeboxTest, ChangesOfTheMusicTreeRaiseTheDatabaseEventAndShowInTheLibrary) {
    const auto app = App();
    const auto sink = std::make_shared<RecordingSink>();
    program.Running()->Events().Advise(sink);
    const auto libraryNames = [&] {
        std::set<std::string> names;
        const auto* library =
            program.Running()->FindPlaylist({1, jukebox::JukeboxSource::kLibraryPlaylistId});
        for (const media::Track& track : library->content->tracks) {
            names.insert(track.name);
        }
        return names;
    };
    // A sibling of the music folder, so renaming to it takes the album out of the watched tree.
    const fs::path away = music.Path().parent_path() / (music.Path().filename().string() + "-away");
    // Steps build on one another: the song removed is the one added first, and the folder moved
    // away is the one made in the second step. Where raises is false, song and listed are not
    // read.
    const struct {
        const char* what;
        std::function<void()> act;
        bool raises;
        const char* song;
        bool listed;
    } steps[] = {
        {"a song added",
         [&] {
             music.AddSong({"new.wav", "New", "Band"});
         },
         true, "New", true},
        {"a folder made, then a song in it",
         [&] {
             fs::create_directories(music.File("Album"));
             // The condition never holds, so this just runs the loop for 100 ms. The new folder
             // can be noticed before a song is put in it.
             PumpUntil([] { return false; }, 100);
             music.AddSong({"Album/deep.wav", "Deep", "Band"});
         },
         true, "Deep", true},
        {"a song removed", [&] { music.Remove("new.wav"); }, true, "New", false},
        {"a folder moved away", [&] { fs::rename(music.File("Album"), away); }, true, "Deep",
         false},
        {"a cover image", [&] { music.AddFile("cover.jpg", "\xFF\xD8\xFF"); }, false, "", false},
    };
    for (const auto& s : steps) {
        sink->events.clear();
        s.act();
        if (!s.raises) {
            // Nothing can be awaited for an event that must not come, so the loop runs for 300 ms
            // and the list must still be empty.
            EXPECT_FALSE(PumpUntil([&] { return !sink->events.empty(); }, 300)) << s.what;
            continue;
        }
        // A step may take more than one event (a folder, then its song).
        EXPECT_TRUE(PumpUntil([&] {
            // Both parts are needed: the first event may be for the folder alone, before its song
            // is listed. For a removal, listed is false and the name's count must be 0.
            return !sink->events.empty() && (libraryNames().count(s.song) == 1) == s.listed;
        })) << s.what;
        for (const auto& event : sink->events) {
            EXPECT_EQ(event.dispid, itunes::kOnDatabaseChangedEvent) << s.what;
        }
    }
    // The moved folder now lies outside the music folder, so it is removed here by itself.
    fs::remove_all(away);
}
