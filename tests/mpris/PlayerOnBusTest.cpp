/*
 * Publishes the page's media player control on a private bus and works it from both ends:
 * playerctl commands must reach the page and the handheld, and the page's own keys must reach the
 * desktop. The constructor hooks the publisher to the program, and PlayNight starts the playlist
 * and waits until both the bus name and the track are there. The control answers on the owner's
 * loop, which this test thread turns. Calls from outside therefore run on another thread or in
 * another process while the loop is pumped; waiting for them without turning it would hang.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <sstream>
#include <thread>

#include "mediaplayer/PlayerPageFixture.h"
#include "mpris/BusClient.h"
#include "mpris/Playerctl.h"
#include "mpris/PrivateBus.h"
#include "pages/PlayerControls.h"
#include "targets/jukebox/JukeboxProgram.h"
#include "targets/mpris/BusConnection.h"
#include "targets/mpris/JukeboxChooser.h"
#include "targets/mpris/JukeboxPublisher.h"
#include "targets/mpris/PlayerPublisher.h"

using mpris::PlayerPublisher;

// The media player control on a bus of the test's own while the page runs
// it, driven by Debian's playerctl. Songs of 20 seconds:
//   Night.m3u  "Night One" / "Artist N", "Night Two" / "Artist M"
class PlayerOnBusTest : public PlayerPageFixture {
protected:
    // The hook opens its connection when it is called, not here, and on the owner's loop, so
    // commands from the bus are handled in the same turns as the page's work.
    PlayerOnBusTest() {
        music.AddSong({"night1.wav", "Night One", "Artist N", 20000});
        music.AddSong({"night2.wav", "Night Two", "Artist M", 20000});
        music.AddM3u("Night.m3u", {"night1.wav", "night2.wav"});
        program->OnControl(PlayerPublisher::Hook(
            [this] { return mpris::BusConnection::Open(owner.loop, bus.Address()); }));
    }
    // The bus is a member of this class and the page belongs to the base, so without the reset the
    // bus would be destroyed first.
    ~PlayerOnBusTest() override {
        // The control, and with it its name, goes before the bus does.
        page.reset();
    }

    void SetUp() override {
        if (!bus.Started()) {
            GTEST_SKIP() << "dbus-daemon is not installed";
        }
        if (!playerctl.Found()) {
            GTEST_SKIP() << "playerctl is not installed";
        }
        client = std::make_unique<BusClient>(bus.Address());
        ASSERT_TRUE(client->IsOpen());
    }

    void PlayNight() {
        StartPlaying("Night");
        // The name shows that the control is published, the text that the first track is really
        // playing. Tests start from this state.
        ASSERT_TRUE(client->WaitForOwner(PlayerPublisher::kBusName, true, 2000));
        ASSERT_TRUE(PollUntilPlaying("Night One - Artist N")) << page->GetStatusText();
    }
    std::string Player(const std::vector<std::string>& args) {
        // Deskwand's jukebox can be on the same bus, so the player is named in each command.
        std::vector<std::string> all = {"--player=deskwand_player"};
        all.insert(all.end(), args.begin(), args.end());
        return playerctl(all);
    }
    // Polls the page as its timer would until it reports that state.
    bool PollUntilState(int state) {
        // The state is refreshed before each look, since no timer runs in the test.
        return PumpUntil([&] {
            page->RefreshStatus();
            return page->GetStateKey() == state;
        });
    }

    PrivateBus bus;
    std::unique_ptr<BusClient> client;
    // The pump keeps the page answering while playerctl waits for its reply. Declared after bus,
    // which it is built from.
    Playerctl playerctl{
        bus, [this](const std::function<bool()>& done, int ms) { return PumpUntil(done, ms); }};
};

TEST_F(PlayerOnBusTest, PlayerctlListsBothPlayersAndReadsTheTrack) {
    // Deskwand's jukebox beside it, as the jukebox page would have it.
    jukebox::JukeboxProgram jukeboxProgram(owner.desktop, {music.Path()},
                                           media::AudioOutput{"fakesink", true});
    // With the built-in jukebox as the setting, CreateApplication publishes Deskwand's own one
    // beside the player.
    mpris::JukeboxChooser chooser(
        jukeboxProgram, [] { return std::string(mpris::JukeboxChooser::kBuiltin); },
        [this] { return mpris::BusConnection::Open(owner.loop, bus.Address()); });
    PlayNight();
    ASSERT_NE(chooser.CreateApplication(), nullptr);
    ASSERT_TRUE(client->WaitForOwner(mpris::JukeboxPublisher::kBusName, true, 2000));

    std::istringstream listed(playerctl({"--list-all"}));
    std::vector<std::string> names;
    for (std::string line; std::getline(listed, line);) {
        names.push_back(line);
    }
    // The order in which playerctl lists players is not part of the test.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"deskwand_jukebox", "deskwand_player"}));

    EXPECT_EQ(Player({"status"}), "Playing");
    EXPECT_EQ(Player({"metadata", "--format", "{{title}} - {{artist}}"}), "Night One - Artist N");
    const std::string length = Player({"metadata", "mpris:length"});
    // A song of 20 seconds is 20000000 microseconds; the bound leaves a second for a length that
    // is not exact.
    EXPECT_GT(std::atoll(length.c_str()), 19000000) << "20 s in microseconds: " << length;

    // Neither of Deskwand's own players is ever the jukebox page's player.
    for (const char* setting : {"", "deskwand_player", "deskwand_jukebox"}) {
        EXPECT_EQ(chooser.ChoosePlayer(setting), "") << "setting \"" << setting << "\"";
    }
}

TEST_F(PlayerOnBusTest, PlayerctlsCommandsReachThePageAndTheHandheld) {
    PlayNight();

    Player({"play-pause"});
    ASSERT_TRUE(PollUntilState(2)) << "paused from the desktop";
    ASSERT_FALSE(StatusWordsSent().empty());
    // Both bits are masked, so Play has to be offered and Pause withdrawn.
    EXPECT_EQ(StatusWordsSent().back() & (player::kPlayBit | player::kPauseBit), player::kPlayBit)
        << "the handheld can play again, not pause";
    EXPECT_EQ(Player({"status"}), "Paused");
    Player({"play-pause"});
    EXPECT_TRUE(PollUntilState(kPlaying)) << "playing again";
    EXPECT_EQ(StatusWordsSent().back() & (player::kPlayBit | player::kPauseBit), player::kPauseBit);

    // Drops what was sent so far, so that the texts checked below were sent after the skip.
    ClearRecords();
    Player({"next"});
    EXPECT_TRUE(PollUntilPlaying("Night Two - Artist M")) << page->GetStatusText();
    ASSERT_FALSE(StatusTextsSent().empty());
    EXPECT_EQ(StatusTextsSent().back(), "Night Two - Artist M") << "the handheld sees the track";
    EXPECT_EQ(Player({"metadata", "title"}), "Night Two");

    Player({"volume", "0.3"});
    // The bus counts volume from 0 to 1 and the control from 0 to 100, so 0.3 becomes 30. The
    // page's plus adds 5, and playerctl reads 35 back as 0.350000.
    EXPECT_EQ(page->Player().GetSettings().GetVolume(), 30);
    Bytes("+");
    EXPECT_EQ(Player({"volume"}), "0.350000") << "the page's step reaches the desktop";
}

TEST_F(PlayerOnBusTest, EachTransportCommandReachesThePage) {
    PlayNight();
    struct Case {
        const char* command;
        int state;  // the page's state key after a poll
        const char* text;
        const char* status;  // playerctl's
    };
    // In order: each starts where the one before left off.
    const Case cases[] = {
        {"next", kPlaying, "Night Two - Artist M", "Playing"},
        {"pause", 2, "Night Two - Artist M", "Paused"},
        {"previous", kPlaying, "Night One - Artist N", "Playing"},
        {"stop", 1, "Night One - Artist N", "Stopped"},
        {"play", kPlaying, "Night One - Artist N", "Playing"},
    };
    for (const Case& c : cases) {
        Player({c.command});
        EXPECT_TRUE(PumpUntil([&] {
            page->RefreshStatus();
            // State and text must match in the same poll; either one alone could be left over from
            // the row before.
            return page->GetStateKey() == c.state && page->GetStatusText() == c.text;
        })) << c.command
            << ": the page shows " << page->GetStateKey() << " \"" << page->GetStatusText() << "\"";
        EXPECT_EQ(Player({"status"}), c.status) << c.command;
    }
}

TEST_F(PlayerOnBusTest, PositionsFromPlayerctlMoveWithinTheTrackOrToTheNext) {
    PlayNight();
    const auto position = [&] { return std::atof(Player({"position"}).c_str()); };
    struct Case {
        const char* name;
        const char* to;  // playerctl's position argument
        double low;      // where it is afterwards, in seconds
        double high;
    };
    // The song plays on while the position is read, so the ranges reach further up than down. From
    // 8, 4 forward is 12 (11.5 to 14) and 6 back is 6 (5.5 to 8). Going back 30 stops at 0, and
    // the absolute 30 lies past the 20 seconds and changes nothing, so the position is still near
    // the start.
    const Case cases[] = {
        {"absolute", "8", 7.5, 10.0},
        {"forward", "4+", 11.5, 14.0},
        {"back", "6-", 5.5, 8.0},
        {"back past the start", "30-", 0.0, 2.0},
        {"past the end of the track", "30", 0.0, 2.5},
    };
    for (const Case& c : cases) {
        Player({"position", c.to});
        EXPECT_TRUE(PumpUntil(
            [&] {
                // Read once per check, so that both bounds are held against the same value; each
                // reading is a run of playerctl.
                const double at = position();
                return at >= c.low && at <= c.high;
            },
            3000))
            << c.name << ": at " << position();
    }
    EXPECT_EQ(Player({"metadata", "title"}), "Night One")
        << "an absolute place past the end is ignored";
    // From near the start, 30 seconds forward is past the end of a song of 20. Unlike the absolute
    // position above, a step like this moves on to the next track.
    Player({"position", "30+"});
    EXPECT_TRUE(PollUntilPlaying("Night Two - Artist M"))
        << "a step past the end is the next track";
}

TEST_F(PlayerOnBusTest, ChangesReachFollowersAsTheyHappen) {
    PlayNight();
    const auto follow = playerctl.Follow({"--player=deskwand_player", "metadata", "--format",
                                          "{{title}} {{status}} {{volume}}", "--follow"});
    ASSERT_NE(follow, nullptr) << "stdbuf is missing";
    // Until a line begins with that.
    const auto next = [&](const std::string& wanted) {
        std::string line;
        const bool seen = PumpUntil(
            [&] {
                line = follow->ReadLine(20);
                // The volume is printed to every digit of the double.
                return line.rfind(wanted, 0) == 0;
            },
            10000);
        return seen ? testing::AssertionSuccess()
                    : testing::AssertionFailure()
                          << "wanted \"" << wanted << "\", last \"" << line << "\"";
    };
    ASSERT_TRUE(next("Night One Playing 0.5"));
    Bytes("W");
    EXPECT_TRUE(next("Night One Paused 0.5")) << "the page's pause";
    Bytes("+");
    EXPECT_TRUE(next("Night One Paused 0.55")) << "the page's volume step";
    // The skip is pressed while paused, and the line expected has the next track playing.
    Bytes("L");
    EXPECT_TRUE(next("Night Two Playing 0.55")) << "the page's skip";
}

TEST_F(PlayerOnBusTest, RaiseRestoresThePlayerWindowOnlyWhileThePageShowsIt) {
    PlayNight();
    // The root interface's Raise, from the test's own connection.
    const auto raise = [&] {
        std::atomic<bool> done{false};
        bool raised = false;
        std::thread call([&] {
            raised = client->Call(PlayerPublisher::kBusName, "org.mpris.MediaPlayer2", "Raise");
            done = true;
        });
        PumpUntil([&] { return done.load(); });
        call.join();
        return raised;
    };
    ui::Window& window = page->PlayerWindow();
    window.ShowWindow(ui::SW_SHOW);
    // Shown first and then minimised, so the window counts as in use and has something to be
    // restored from.
    window.ShowWindow(ui::SW_MINIMIZE);
    EXPECT_TRUE(raise());
    EXPECT_EQ(window.GetShowState(), ui::ShowState::Normal) << "restored from minimised";
    window.ShowWindow(ui::SW_HIDE);
    EXPECT_FALSE(raise()) << "a hidden window is the page's to show";
    EXPECT_FALSE(window.IsWindowVisible());
}

TEST_F(PlayerOnBusTest, TheNameGoesWithTheControl) {
    PlayNight();
    page.reset();
    // Waits for the name to be without an owner. The bus is still running, so it is the control's
    // end that gives the name up.
    EXPECT_TRUE(client->WaitForOwner(PlayerPublisher::kBusName, false, 2000));
}

using PlayerWithoutBusTest = PlayerPageFixture;

TEST_F(PlayerWithoutBusTest, NoSessionBusPublishesNothingAndThePlayerWorks) {
    // The hook yields a null connection, as when no session bus can be reached. The page must play
    // as usual and show no message box about it.
    program->OnControl(
        PlayerPublisher::Hook([] { return std::shared_ptr<mpris::BusConnection>(); }));
    StartPlaying("Evening");
    EXPECT_TRUE(PollUntilPlaying());
    EXPECT_TRUE(owner.host.messageBoxes.empty());
}
