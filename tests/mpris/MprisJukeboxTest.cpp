#include <gtest/gtest.h>

#include <chrono>

#include "itunes/ITunesIds.h"
#include "mpris/MprisFixture.h"
#include "pages/PlayerControls.h"

// The page against mpv over MPRIS, as a user of mpv would drive it.
class MprisJukeboxTest : public MprisFixture {
protected:
    std::string Status() { return client->GetString(MpvPlayer::kBusName, "PlaybackStatus"); }
    double Rate() { return client->GetDouble(MpvPlayer::kBusName, "Rate"); }
    // In microseconds, as MPRIS gives it: 4000000 is 4 seconds into the song.
    std::int64_t Position() { return client->GetInt64(MpvPlayer::kBusName, "Position"); }
};

TEST_F(MprisJukeboxTest, TheQueueIsListedAndTheTransportDrivesThePlayer) {
    StartMpv();
    Open();
    ASSERT_NE(Player(), nullptr) << "the page has Deskwand's jukebox, not mpv";
    EXPECT_EQ(Entries(), std::vector<std::string>{"Now Playing"});
    EXPECT_EQ(Selected(), "Now Playing") << "the queue is the active playlist";

    Bytes("S");
    ASSERT_TRUE(PumpUntil([&] { return Status() == "Playing"; }));
    EXPECT_TRUE(PollUntilStatus("First Song - Artist A")) << StatusLine();
    EXPECT_TRUE(PumpUntil([&] {
        page->RefreshStatus();
        return (StatusWord() & player::kPauseBit) != 0;
    })) << "while playing the handheld is offered Pause";

    Bytes("L");
    EXPECT_TRUE(PollUntilStatus("Second Song - Artist B")) << StatusLine();

    Bytes("W");
    ASSERT_TRUE(PumpUntil([&] { return Status() == "Paused"; }));
    EXPECT_TRUE(PumpUntil([&] {
        page->RefreshStatus();
        // Both bits are masked and compared with Play alone, so a word that still offers Pause as
        // well does not pass.
        return (StatusWord() & (player::kPlayBit | player::kPauseBit)) == player::kPlayBit;
    })) << "paused, the handheld is offered Start again";
}

// A skip settles as Start and Pause do: the refresh that follows the key
// already shows the track it went to, on the page and on the handheld.
TEST_F(MprisJukeboxTest, TheRefreshAfterASkipShowsTheNewTrack) {
    StartMpv();
    Open();
    ASSERT_NE(Player(), nullptr) << "the page joined mpv";
    // mpv loading the next file may take longer than the settle allows on a
    // busy machine; what counts here is what the settle waits for.
    Player()->SetSettleMs(kWaitMs);
    Bytes("S");
    ASSERT_TRUE(PollUntilStatus("First Song - Artist A")) << StatusLine();
    struct Skip {
        const char* key;
        const char* shows;
    };
    for (const Skip& skip :
         {Skip{"L", "Second Song - Artist B"}, Skip{"F", "First Song - Artist A"}}) {
        owner.frames.clear();
        Bytes(skip.key);
        EXPECT_EQ(StatusLine(), skip.shows) << "the page, after " << skip.key;
        const auto texts = owner.Texts(wire::FrameType::StatusText);
        ASSERT_FALSE(texts.empty()) << "no status frame after " << skip.key;
        EXPECT_EQ(texts.back(), skip.shows) << "the handheld, after " << skip.key;
    }
}

TEST_F(MprisJukeboxTest, PlusRaisesThePlayersVolumeByAHundredthTimesFive) {
    StartMpv();
    ASSERT_TRUE(client->SetDouble(MpvPlayer::kBusName, "Volume", 0.5));
    Open();
    Bytes("+");
    EXPECT_NEAR(client->GetDouble(MpvPlayer::kBusName, "Volume"), 0.55, 0.001);
    Bytes("--");
    EXPECT_NEAR(client->GetDouble(MpvPlayer::kBusName, "Volume"), 0.45, 0.001);

    // Set louder than 100 % by the user: "+" leaves it, "-" turns it down.
    ASSERT_TRUE(client->SetDouble(MpvPlayer::kBusName, "Volume", 1.2));
    Bytes("+");
    EXPECT_NEAR(client->GetDouble(MpvPlayer::kBusName, "Volume"), 1.2, 0.001);
    Bytes("-");
    EXPECT_NEAR(client->GetDouble(MpvPlayer::kBusName, "Volume"), 1.15, 0.001);
}

TEST_F(MprisJukeboxTest, ForwardScansByRateAndRewindBySeekStepsUntilPressedAgain) {
    StartMpv();
    Open();
    Bytes("S");
    ASSERT_TRUE(PumpUntil([&] { return Status() == "Playing"; }));

    // mpv's MaximumRate allows a faster rate.
    Bytes("N");
    EXPECT_DOUBLE_EQ(Rate(), mpris::Winder::kScanRate);
    // Some seconds into the song, to have room to wind back.
    ASSERT_TRUE(PumpUntil([&] { return Position() > 4000000; }));
    Bytes("N");
    EXPECT_DOUBLE_EQ(Rate(), 1.0) << "the second N resumes";
    EXPECT_EQ(Status(), "Playing");

    // Its MinimumRate is above zero: rewinding seeks back in steps.
    const std::int64_t before = Position();
    Bytes("P");
    EXPECT_DOUBLE_EQ(Rate(), 1.0);
    EXPECT_TRUE(PumpUntil([&] { return Position() < before - 1500000; }))
        << "the position stays near " << before << ", now " << Position();
    Bytes("P");
    const std::int64_t resumed = Position();
    EXPECT_TRUE(PumpUntil([&] { return Position() > resumed + 500000; }))
        << "after the second P the song plays on";
    EXPECT_EQ(Status(), "Playing");
}

TEST_F(MprisJukeboxTest, AQueueThatGetsItsFirstTrackRebuildsTheListOnce) {
    StartMpv({});
    Open();
    EXPECT_TRUE(Entries().empty()) << "an empty queue has no track to list";
    EXPECT_EQ(StatusLine(), "No playlist selected");

    ASSERT_TRUE(client->OpenUri(MpvPlayer::kBusName, Uri("first.wav")));
    // The posted rebuild requests of the burst of signals that follows,
    // held back from the page until the burst is over.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // PollIo is called without DeliverPosted, so signals are taken in but the requests they post
    // stay in the queue, where they can be counted.
    while (owner.loop.PostedCount() == 0 && std::chrono::steady_clock::now() < deadline) {
        owner.loop.PollIo(10);
    }
    ASSERT_GT(owner.loop.PostedCount(), 0u) << "no rebuild was asked for";
    // Half a second more gives late signals of the burst time to arrive; a request posted for each
    // of them would show in the count.
    const auto settle = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (std::chrono::steady_clock::now() < settle) {
        owner.loop.PollIo(10);
    }
    EXPECT_EQ(owner.loop.PostedCount(), 1u);
    owner.loop.DeliverPosted();
    EXPECT_EQ(Entries(), std::vector<std::string>{"Now Playing"});
    EXPECT_EQ(Selected(), "Now Playing");
    EXPECT_TRUE(PollUntilStatus("First Song - Artist A")) << StatusLine();
}

TEST_F(MprisJukeboxTest, ClosingLetsGoOfAPlayerThatDeskwandDidNotStart) {
    StartMpv();
    Open();
    Bytes("S");
    ASSERT_TRUE(PumpUntil([&] { return Status() == "Playing"; }));
    page->CloseTarget();
    EXPECT_FALSE(page->IsConnected());
    // The condition never holds, so this just turns the loop for 300 ms, time enough for a request
    // to quit to take effect before the bus name is checked.
    PumpUntil([] { return false; }, 300);
    EXPECT_TRUE(client->HasOwner(MpvPlayer::kBusName)) << "mpv was told to quit";
    EXPECT_EQ(Status(), "Playing");
}

TEST_F(MprisJukeboxTest, TheWindowCallsSucceedOnAPlayerWithoutAWindowToShow) {
    StartMpv();
    // Made through the registry without a page. The cast below proves that the chooser picked the
    // player on the bus and not the built-in jukebox.
    const auto app =
        std::dynamic_pointer_cast<itunes::IiTunes>(owner.registry.Create(itunes::kClassId));
    ASSERT_NE(std::dynamic_pointer_cast<mpris::MprisApplication>(app), nullptr);
    std::shared_ptr<itunes::IITBrowserWindow> browser;
    ASSERT_TRUE(app->get_BrowserWindow(&browser).Succeeded());
    // mpv without video can neither raise a window nor go full screen.
    for (const short value : {itunes::kFalse, itunes::kTrue}) {
        // Success is expected although mpv can do neither; the last check makes sure that asking
        // for a maximized window did not switch its full-screen property on.
        EXPECT_TRUE(browser->put_Minimized(value).Succeeded()) << value;
        EXPECT_TRUE(browser->put_Maximized(value).Succeeded()) << value;
    }
    EXPECT_FALSE(client->GetRootBool(MpvPlayer::kBusName, "Fullscreen"));
}
