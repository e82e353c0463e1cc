/*
 * Covers the page's connection to the jukebox from creation to release: failures on the way,
 * working without events, closing, and joining a jukebox that already runs. The probe makes chosen
 * calls fail and counts calls and live objects, so each test can tell that nothing stays behind. A
 * failure to subscribe to events is tolerated when it is reported by a result, but an exception
 * from any of the listed calls undoes the whole start.
 */
#include <gtest/gtest.h>

#include "itunes/ITunesPageFixture.h"
#include "resources/ResourceIds.h"

class StartUpTest : public ITunesPageFixture {};

TEST_F(StartUpTest, AFailureAtAnyCallOfStartUpClosesTheJukeboxAndReleasesEverything) {
    const char* const members[] = {
        "FindConnectionPoint", "Events.Advise",
        "get_BrowserWindow",   "Browser.put_Minimized",
        "get_Sources",         "Sources.get_Count",
        "Sources.get_Item",    "Source.get_Playlists",
        "Playlists.get_Count", "Playlists.get_Item",
        "Playlist.get_Tracks", "Tracks.get_Count",
        "Playlist.get_Name",   "Browser.get_SelectedPlaylist",
    };
    // One jukebox program serves all rounds, so each round also shows that a start works from
    // scratch after the failed one before it.
    for (const char* member : members) {
        SCOPED_TRACE(member);
        program.Probe().ThrowAt(member);
        Open();
        EXPECT_FALSE(page->IsConnected());
        EXPECT_FALSE(page->IsAdvised());
        EXPECT_EQ(program.Probe().Calls("Quit"), 1) << "the jukebox is told to quit";
        EXPECT_EQ(program.Running(), nullptr);
        EXPECT_EQ(program.Probe().LiveObjects(), 0u) << "an interface was not released";
        EXPECT_EQ(page->GetStatusText(), "No connection");
        // Without this, the next round would find two Quit calls where it expects one.
        program.Probe().ResetCalls();
    }
}

// Either way the page stays connected with no sink registered. A playlist file added later is
// therefore not picked up, though choosing and polling still work.
TEST_F(StartUpTest, WithoutEventsThePageWorksButListsOnlyOnce) {
    struct Case {
        const char* name;
        bool withoutEvents;
        bool adviseFails;
    };
    const Case cases[] = {
        {"no connection point", true, false},
        {"advise fails", false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        program.Probe().withoutEvents = c.withoutEvents;
        program.Probe().adviseFails = c.adviseFails;
        Open();
        EXPECT_TRUE(page->IsConnected());
        EXPECT_FALSE(page->IsAdvised());
        EXPECT_EQ(program.Running()->Events().SinkCount(), 0u);
        Choose("Evening");
        page->RefreshStatus();
        EXPECT_EQ(page->GetStatusText(), "Ready");
        const auto before = Entries();
        music.AddM3u(std::string(c.name) + ".m3u", {"first.wav"});
        // Pumps for the whole limit, so a rebuild would have had time to show.
        PumpUntil([] { return false; }, 300);
        EXPECT_EQ(Entries(), before) << "rebuilt without events";
        page->CloseTarget();
    }
}

TEST_F(StartUpTest, CloseUnadvisesQuitsAndReleasesWithoutFrames) {
    StartPlaying("Evening");
    // Held here because the program no longer gives out a running jukebox after Quit, and the
    // checks below still look at it.
    const auto jukebox = program.Running();
    ASSERT_EQ(jukebox->Events().SinkCount(), 1u);
    const std::uint32_t word = page->GetStatusWord();
    page->CloseTarget();
    EXPECT_EQ(program.Probe().Calls("Events.Unadvise"), 1);
    EXPECT_EQ(program.Probe().Calls("Quit"), 1);
    EXPECT_EQ(jukebox->Events().SinkCount(), 0u);
    EXPECT_TRUE(jukebox->HasQuit());
    EXPECT_FALSE(jukebox->Window().Exists()) << "Quit closes the window";
    EXPECT_EQ(jukebox->PlayerState(), itunes::kPlayerStopped) << "and ends playback";
    EXPECT_TRUE(owner.frames.empty()) << "no base reset, no frames";
    EXPECT_EQ(page->GetStatusWord(), word);
    EXPECT_EQ(program.Probe().LiveObjects(), 0u);
    page->CloseTarget();  // a second close does nothing
    EXPECT_EQ(program.Probe().Calls("Quit"), 1);
}

// The second reference is still held when the page closes, yet the next creation starts a new
// jukebox: it is Quit that ends the old one, not the release of the last reference.
TEST_F(StartUpTest, CreatingJoinsTheRunningJukeboxAndStartsOneAfterQuit) {
    Open();
    const automation::DispatchRef second = owner.registry.Create(itunes::kProgId);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(program.Starts(), 1) << "joined, not started again";
    page->CloseTarget();
    const automation::DispatchRef third = owner.registry.Create(itunes::kClassId);
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(program.Starts(), 2);
}
