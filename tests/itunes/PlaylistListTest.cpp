/*
 * Checks how the page fills its playlist box from the jukebox's sources, and how a choice in the
 * box and a change on disk reach the other side. Each test opens the page first, since that builds
 * the list and a table parallel to it. An entry of that table is a source and a playlist position,
 * both counted from 1, so positions may skip where the box does not. Changes to the music folder
 * arrive as events through the loop, after which the list is built again.
 */
#include <gtest/gtest.h>

#include "itunes/ITunesPageFixture.h"
#include "pages/RemoteMessages.h"
#include "resources/ResourceIds.h"

using Table = std::vector<CITunesPage::PlaylistEntry>;
using Names = std::vector<std::string>;

class PlaylistListTest : public ITunesPageFixture {};

TEST_F(PlaylistListTest, ListsNamedPlaylistsWithTracksAndKeepsTheTableAligned) {
    // Sources: the library ("Library", then Empty, Evening, Morning by name).
    Open();
    EXPECT_EQ(Entries(), (Names{"Library", "Evening", "Morning"}));
    // Empty has no tracks: left out, and the table skips its position too.
    EXPECT_EQ(page->PlaylistTable(), (Table{{1, 1}, {1, 3}, {1, 4}}));
    EXPECT_EQ(Selected(), "(none)");
}

TEST_F(PlaylistListTest, AFurtherFolderIsASourceOfItsOwn) {
    fixtures::MusicFolder more;
    more.AddSong({"extra.wav", "Extra", "Artist C"});
    more.AddM3u("Party.m3u", {"extra.wav"});
    jukebox::JukeboxProgram two(owner.desktop, {music.Path(), more.Path()},
                                media::AudioOutput{"autoaudiosink", true});
    // Emptying the registry drops the fixture's own jukebox, so the page can only reach the one
    // with two folders.
    owner.registry = {};
    two.Register(owner.registry);
    Open();
    EXPECT_EQ(Entries(), (Names{"Library", "Evening", "Morning", "Library", "Party"}));
    // The box shows "Library" twice; only the table tells them apart, as {1, 1} and {2, 1}.
    EXPECT_EQ(page->PlaylistTable(), (Table{{1, 1}, {1, 3}, {1, 4}, {2, 1}, {2, 2}}));
    // The second jukebox is local to this test and would be destroyed before the fixture's page,
    // so the page must let go of it here.
    page->CloseTarget();
}

TEST_F(PlaylistListTest, ChoosingShowsThatPlaylistInTheJukeboxWithoutPlaying) {
    Open();
    Choose("Morning");
    const auto selected = program.Running()->Selected();
    ASSERT_TRUE(selected.has_value());
    EXPECT_EQ(program.Running()->FindPlaylist(*selected)->content->name, "Morning");
    EXPECT_EQ(PlayerState(), itunes::kPlayerStopped);
    EXPECT_EQ(program.Probe().Calls("Browser.put_SelectedPlaylist"), 1);
}

TEST_F(PlaylistListTest, ADatabaseChangeRebuildsOnceAndSelectsTheShownPlaylistAgain) {
    Open();
    Choose("Evening");
    // From here on, the counts belong to the rebuild alone and not to opening or choosing.
    program.Probe().ResetCalls();
    music.AddM3u("Afternoon.m3u", {"first.wav"});
    ASSERT_TRUE(PumpUntil([&] { return Entries().size() == 4; })) << "no rebuild";
    EXPECT_EQ(Entries(), (Names{"Library", "Afternoon", "Evening", "Morning"}));
    EXPECT_EQ(Selected(), "Evening");
    // One rebuild for the change: the sources were counted once.
    PumpUntil([] { return false; }, 200);
    EXPECT_EQ(program.Probe().Calls("get_Sources"), 1);
}

TEST_F(PlaylistListTest, APlaylistThatGoesLeavesNoSelectionAndTheNextPollSaysSo) {
    Open();
    Choose("Evening");
    page->RefreshStatus();
    ClearRecords();
    music.Remove("Evening.m3u");
    ASSERT_TRUE(PumpUntil([&] { return Entries().size() == 2; })) << "no rebuild";
    EXPECT_EQ(Selected(), "(none)");
    page->RefreshStatus();
    EXPECT_EQ(StatusTextsSent(), (Names{"No playlist selected"}));
    EXPECT_EQ(StatusWordsSent(), (std::vector<std::uint32_t>{0x001}));
}

TEST_F(PlaylistListTest, ARebuildThatFailsPartWayLeavesTheListDrawing) {
    Open();
    auto* list = page->Item<ui::ComboBox>(resources::IDC_PLAYLIST);
    // The failure strikes while names are being read for the rebuild, which SendMessage runs
    // before it returns.
    program.Probe().ThrowAt("Playlist.get_Name");
    page->SendMessage(WM_PLAYLISTSCHANGED);
    EXPECT_TRUE(list->GetRedraw()) << "the list would never show a change again";
}
