// The playlist list against the real player: library playlists then discs,
// empty ones left out, the current playlist selected again by name (the
// last match winning), the library before a disc of the same name, and one
// refill for each event of the player.
#include <algorithm>

#include "mediaplayer/PlayerPageFixture.h"
#include "pages/RemoteMessages.h"
#include "resources/ResourceIds.h"

namespace {

using Strings = std::vector<std::string>;

class PlaylistListTest : public PlayerPageFixture {
protected:
    // How many times the page asked for the library's playlists.
    std::size_t Refills() const {
        const auto calls = CallsMade();
        return static_cast<std::size_t>(
            std::count(calls.begin(), calls.end(), "PlaylistCollection 553 method"));
    }
    std::string DiscName() const {
        return page->Player().GetCdromCollection().Item(0).GetPlaylist().GetName();
    }
    std::int32_t CurrentCount() const { return page->Player().GetCurrentPlaylist().GetCount(); }
    // Lets the player tell what changed and the page handle what was posted.
    void Settle() {
        PumpUntil([] { return false; }, 300);
    }
};

TEST_F(PlaylistListTest, LibraryFirstThenDiscsWithoutEmptyOnes) {
    Open();
    EXPECT_EQ(Entries(), (Strings{"Evening", "Morning"})) << "Empty.m3u has no items";
    EXPECT_EQ(Selected(), "(none)");

    drives->Insert(0, {"Track 1", "Track 2"});
    ASSERT_TRUE(PumpUntil([&] { return Entries().size() == 3; })) << "no refill for the disc";
    EXPECT_EQ(Entries(), (Strings{"Evening", "Morning", DiscName()}));

    drives->Eject(0);
    ASSERT_TRUE(PumpUntil([&] { return Entries().size() == 2; }));
    EXPECT_EQ(Entries(), (Strings{"Evening", "Morning"})) << "an empty drive adds nothing";
}

TEST_F(PlaylistListTest, OneRefillForEachEvent) {
    Open();
    ClearRecords();
    music.AddM3u("Noon.m3u", {"first.wav"});
    ASSERT_TRUE(PumpUntil([&] { return Entries().size() == 3; })) << "the new file is not listed";
    Settle();
    EXPECT_EQ(Entries(), (Strings{"Evening", "Morning", "Noon"}));
    EXPECT_EQ(Refills(), 1u);

    ClearRecords();
    drives->Insert(0, {"Track 1"});
    Settle();
    EXPECT_EQ(Refills(), 1u);
    EXPECT_EQ(owner.loop.PostedCount(), 0u);
}

TEST_F(PlaylistListTest, ARefillSelectsTheCurrentPlaylistAgainOrNothing) {
    Open();
    Choose("Morning");
    music.AddM3u("Noon.m3u", {"first.wav"});
    ASSERT_TRUE(PumpUntil([&] { return Entries().size() == 3; }));
    EXPECT_EQ(Selected(), "Morning");

    // The current playlist loses its last item: it leaves the list, and the
    // list shows no selection.
    music.AddFile("Morning.pls", "[playlist]\nNumberOfEntries=0\nVersion=2\n");
    ASSERT_TRUE(PumpUntil([&] { return Entries().size() == 2; }));
    EXPECT_EQ(Selected(), "(none)");
}

TEST_F(PlaylistListTest, SameNameInLibraryAndOnDisc) {
    drives->Insert(0, {"Track 1", "Track 2", "Track 3"});
    Open();
    const std::string disc = DiscName();
    ASSERT_FALSE(disc.empty());
    music.AddM3u(disc + ".m3u", {"first.wav"});
    ASSERT_TRUE(PumpUntil([&] { return Entries().size() == 4; }));
    const Strings entries = Entries();
    ASSERT_EQ(std::count(entries.begin(), entries.end(), disc), 2) << "both are listed";
    EXPECT_EQ(entries.back(), disc) << "the disc comes after the library";

    // Either entry makes the library's playlist current (one item, not three).
    auto* list = page->Item<ui::ComboBox>(resources::IDC_PLAYLIST);
    list->SelectFromUser(list->GetCount() - 1);
    EXPECT_EQ(CurrentCount(), 1);

    // Refilled, the current name matches both entries: the later is selected.
    drives->Insert(0, {"Track 1", "Track 2", "Track 3"});
    Settle();
    page->SendMessage(WM_PLAYLISTSCHANGED);
    EXPECT_EQ(list->GetCurSel(), list->GetCount() - 1);
}

TEST_F(PlaylistListTest, TheListIsFilledWithRedrawOff) {
    for (const char* name : {"Dawn.m3u", "Dusk.m3u", "Night.m3u", "Noon.m3u"}) {
        music.AddM3u(name, {"first.wav"});
    }
    Open();
    auto* list = page->Item<ui::ComboBox>(resources::IDC_PLAYLIST);
    const int changesBefore = owner.host.changes;
    page->SendMessage(WM_PLAYLISTSCHANGED);
    // Cleared and refilled with redraw off: the host hears of the six
    // entries once, and of the selection, not of each entry.
    EXPECT_LE(owner.host.changes - changesBefore, 3);
    EXPECT_TRUE(list->GetRedraw());
    EXPECT_EQ(Entries(), (Strings{"Dawn", "Dusk", "Evening", "Morning", "Night", "Noon"}));
}

}  // namespace
