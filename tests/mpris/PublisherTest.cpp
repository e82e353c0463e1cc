/*
 * Runs the built-in jukebox on a private bus and checks both directions: playerctl's commands must
 * change the page and the handheld's text, and the page's keys must show up in playerctl's output.
 * SetUp selects the built-in player, and PlayEvening then opens the page, waits for the bus name
 * and starts the first song, so each test begins from a playing track. Playerctl gets PumpUntil as
 * its pump, because the jukebox answers from the same loop that the test drives.
 */
#include <gtest/gtest.h>

#include "itunes/ITunesIds.h"
#include "mpris/MprisFixture.h"
#include "mpris/Playerctl.h"
#include "pages/PlayerControls.h"
#include "targets/mpris/JukeboxPublisher.h"
#include "ui/SettingsStore.h"

// Deskwand's jukebox on the bus, driven by Debian's playerctl while the
// page and the handheld watch.
class PublisherTest : public MprisFixture {
protected:
    void SetUp() override {
        MprisFixture::SetUp();
        // A skip inside the base SetUp only returns from that function, so it has to be checked
        // here before going on.
        if (IsSkipped()) {
            return;
        }
        if (!playerctl.Found()) {
            GTEST_SKIP() << "playerctl is not installed";
        }
        owner.settings.WriteProfileString(SettingsStore::kOptions, mpris::JukeboxChooser::kSetting,
                                          "builtin");
    }

    void PlayEvening() {
        Open();
        ASSERT_NE(chooser.Publisher(), nullptr);
        ASSERT_TRUE(client->WaitForOwner(mpris::JukeboxPublisher::kBusName, true, 2000));
        Choose("Evening");
        Bytes("S");
        ASSERT_TRUE(PollUntilStatus("First Song - Artist A")) << StatusLine();
    }

    std::string Jukebox(const std::vector<std::string>& args) {
        std::vector<std::string> all = {"--player=deskwand_jukebox"};
        all.insert(all.end(), args.begin(), args.end());
        return playerctl(all);
    }

    // The pump runs the fixture's loop while playerctl waits for its replies.
    Playerctl playerctl{
        bus, [this](const std::function<bool()>& done, int ms) { return PumpUntil(done, ms); }};
};

TEST_F(PublisherTest, PlayerctlListsTheJukeboxAndReadsItsTrack) {
    PlayEvening();
    EXPECT_EQ(playerctl({"--list-all"}), "deskwand_jukebox");
    EXPECT_EQ(Jukebox({"status"}), "Playing");
    EXPECT_EQ(Jukebox({"metadata", "--format", "{{title}} - {{artist}}"}), "First Song - Artist A");
}

TEST_F(PublisherTest, PlayerctlsCommandsReachThePageAndTheHandheld) {
    PlayEvening();
    // With the earlier frames dropped, the texts read below can only come from after the skip.
    owner.frames.clear();

    Jukebox({"next"});
    EXPECT_TRUE(PollUntilStatus("Second Song - Artist B")) << StatusLine();
    const auto texts = owner.Texts(wire::FrameType::StatusText);
    ASSERT_FALSE(texts.empty());
    EXPECT_EQ(texts.back(), "Second Song - Artist B") << "the handheld sees the new track";

    Jukebox({"play-pause"});
    EXPECT_EQ(Jukebox({"status"}), "Paused");
    // The pause reads as "Paused" on the bus, but as stopped through the iTunes interface.
    EXPECT_EQ(program.Running()->PlayerState(), itunes::kPlayerStopped);
    Bytes("S");
    // Playback starts as the audio engine gets there, not inside the call.
    EXPECT_TRUE(PumpUntil([&] { return Jukebox({"status"}) == "Playing"; }))
        << "the page's Start reaches the desktop";

    Jukebox({"volume", "0.3"});
    std::int32_t volume = -1;
    const auto app = std::dynamic_pointer_cast<itunes::IiTunes>(program.CreateApplication());
    ASSERT_TRUE(app->get_SoundVolume(&volume).Succeeded());
    // The bus counts volume from 0 to 1 and this interface in percent, so 0.3 becomes 30.
    EXPECT_EQ(volume, 30);
    EXPECT_EQ(Jukebox({"volume"}), "0.300000");
}

TEST_F(PublisherTest, ChangesOfTrackReachFollowersAsTheyHappen) {
    PlayEvening();
    const auto follow = playerctl.Follow(
        {"--player=deskwand_jukebox", "metadata", "--format", "{{title}}", "--follow"});
    ASSERT_NE(follow, nullptr) << "stdbuf is missing";
    std::string line;
    // The condition keeps the line it read, so a failure can show the last one. Seeing the first
    // title also proves that the follower is running before the key is sent.
    ASSERT_TRUE(PumpUntil([&] { return (line = follow->ReadLine(20)) == "First Song"; }, 10000))
        << line;
    Bytes("L");
    EXPECT_TRUE(PumpUntil([&] { return (line = follow->ReadLine(20)) == "Second Song"; }, 10000))
        << "the page's skip reaches the desktop; last line: " << line;
}

// With the poll stopped only the jukebox's own change of volume can send
// the signal that playerctl follows.
TEST_F(PublisherTest, AVolumeKeyIsSentWithoutWaitingForThePoll) {
    PlayEvening();
    chooser.Publisher()->StopPolling();
    const auto follow = playerctl.Follow({"--player=deskwand_jukebox", "volume", "--follow"});
    ASSERT_NE(follow, nullptr) << "stdbuf is missing";
    std::string line;
    ASSERT_TRUE(PumpUntil([&] { return (line = follow->ReadLine(20)) == "0.500000"; }, 10000))
        << "the volume at first; last line: " << line;
    // One press raises the volume by 0.05, from 0.50 to 0.55.
    Bytes("+");
    EXPECT_TRUE(PumpUntil([&] { return (line = follow->ReadLine(20)) == "0.550000"; }, 10000))
        << "the handheld's volume key reaches the desktop; last line: " << line;
}

// PlayEvening has already asserted that the name was on the bus, so its absence afterwards comes
// from closing the page's target.
TEST_F(PublisherTest, TheNameGoesWhenTheJukeboxQuits) {
    PlayEvening();
    page->CloseTarget();
    EXPECT_TRUE(PumpUntil([&] { return !client->HasOwner(mpris::JukeboxPublisher::kBusName); }));
}
