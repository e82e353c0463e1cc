#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>

#include "mpris/MprisFixture.h"
#include "pages/PlayerControls.h"

// The time an sd-bus call waits for its reply unless told otherwise.
constexpr long kSdBusTimeoutMs = 25000;

// A player that hangs or goes away while the page drives it.
class VanishingPlayerTest : public MprisFixture {
protected:
    void PlayFirstSong() {
        StartMpv();
        Open();
        ASSERT_NE(Player(), nullptr);
        Bytes("S");
        ASSERT_TRUE(PollUntilStatus("First Song - Artist A")) << StatusLine();
    }
};

TEST_F(VanishingPlayerTest, AStoppedPlayerCostsOneTimeoutThenCallsFailAtOnceUntilItAnswers) {
    PlayFirstSong();
    ASSERT_TRUE(mpv->Stop()) << "mpv did not stop";

    const auto start = std::chrono::steady_clock::now();
    Bytes("L+N");
    for (int i = 0; i < 20; ++i) {
        page->RefreshStatus();
    }
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
    EXPECT_EQ(Player()->TimedOutCalls(), 1) << "only the first call waits";
    EXPECT_GT(Player()->RefusedCalls(), 20) << "the others fail at once";
    // Without the link's bound the call would wait sd-bus's own; how much
    // less it waited depends on how busy the machine is.
    EXPECT_LT(spent, kSdBusTimeoutMs) << "the page waited " << spent << " ms";
    EXPECT_EQ(StatusLine(), "Ready") << "a failed call reads as no track";

    ASSERT_EQ(::kill(mpv->Pid(), SIGCONT), 0);
    // The skip waited in the player's queue; once it answers the ping the
    // page follows it again.
    EXPECT_TRUE(PollUntilStatus("Second Song - Artist B")) << StatusLine();
    EXPECT_EQ(Player()->TimedOutCalls(), 1);
}

TEST_F(VanishingPlayerTest, APlayerThatExitsLeavesThePageWorkingWithoutATrack) {
    PlayFirstSong();
    const auto player = Player();
    mpv->Quit();
    ASSERT_TRUE(client->WaitForOwner(MpvPlayer::kBusName, false, 5000));
    ASSERT_TRUE(PumpUntil([&] { return player->IsGone(); })) << "the bus tells the player went";

    EXPECT_TRUE(PollUntilStatus("Ready")) << StatusLine();
    EXPECT_EQ(StatusWord(), player::kListBit) << "no track, no button but the list";
    Bytes("SWLFNP+-E");
    page->RefreshStatus();
    EXPECT_TRUE(page->IsConnected());
    EXPECT_EQ(StatusLine(), "Ready");
    // A rebuild finds no source to list.
    page->OnPlaylistsChanged(0, 0);
    page->RefreshStatus();
    EXPECT_TRUE(Entries().empty());
    EXPECT_EQ(StatusLine(), "No playlist selected");
}

TEST_F(VanishingPlayerTest, TheBusGoingAwayLeavesThePageWorkingWithoutATrack) {
    PlayFirstSong();
    bus.Kill();
    // The loop sees the connection end once, and then watches it no more.
    const int watched = owner.loop.WatchCount();
    EXPECT_TRUE(PumpUntil([&] { return owner.loop.WatchCount() < watched; }))
        << "the dead connection is still watched";
    EXPECT_TRUE(PollUntilStatus("Ready")) << StatusLine();
    Bytes("SWLN+");
    page->RefreshStatus();
    EXPECT_TRUE(page->IsConnected());
    EXPECT_EQ(StatusLine(), "Ready");
}

TEST_F(VanishingPlayerTest, APlayerStartedAgainIsJoinedAgainAndTheKeysReachIt) {
    PlayFirstSong();
    const auto before = Player();
    mpv->Quit();
    ASSERT_TRUE(client->WaitForOwner(MpvPlayer::kBusName, false, 5000));
    ASSERT_TRUE(PumpUntil([&] { return before->IsGone(); })) << "the bus tells the player went";

    StartMpv();
    ASSERT_TRUE(PollUntilJoined()) << "waited for the page to say it joined: " << StatusLine();
    ASSERT_NE(Player(), before);
    EXPECT_EQ(StatusLine(), "Joined " + Player()->Identity());
    EXPECT_EQ(Selected(), "Now Playing");
    Bytes("S");
    EXPECT_TRUE(PollUntilStatus("First Song - Artist A")) << StatusLine();
    Bytes("L");
    EXPECT_TRUE(PollUntilStatus("Second Song - Artist B")) << StatusLine();
    EXPECT_TRUE(owner.host.messageBoxes.empty());
}
