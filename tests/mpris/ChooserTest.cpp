/*
 * Checks which application object the registry hands out for the iTunes class id: one linked to a
 * player on the session bus, or Deskwand's own jukebox. The chooser registered there decides at
 * creation from the setting and from the players it finds, and the tests tell the outcome by
 * casting the object. Further tests cover a missing bus, a halted player, and a player that
 * appears while the page is already shown.
 */
#include <gtest/gtest.h>

#include <signal.h>

#include <chrono>
#include <cstdlib>
#include <optional>

#include "itunes/ITunesIds.h"
#include "mpris/MprisFixture.h"
#include "support/TempFolder.h"
#include "targets/mpris/JukeboxPublisher.h"
#include "ui/ManualEventLoop.h"
#include "ui/SettingsStore.h"

// Which jukebox the setting JukeboxPlayer gives, with mpv on the bus.
class ChooserTest : public MprisFixture {
protected:
    // True when the jukebox made now is mpv, false when it is Deskwand's.
    bool CreatesMpv(const std::optional<std::string>& setting) {
        // Without a value nothing is written, so a setting from an earlier call stays in force. A
        // case for the missing setting has to come before all others in its test.
        if (setting) {
            owner.settings.WriteProfileString(SettingsStore::kOptions,
                                              mpris::JukeboxChooser::kSetting, *setting);
        }
        const automation::DispatchRef app = owner.registry.Create(itunes::kClassId);
        // A null object would also fail the cast below and pass for Deskwand's jukebox, so it is
        // ruled out first.
        EXPECT_NE(app, nullptr);
        return std::dynamic_pointer_cast<mpris::MprisApplication>(app) != nullptr;
    }
};

TEST_F(ChooserTest, TheSettingNamesThePlayerOrDeskwandsJukebox) {
    StartMpv();
    struct Case {
        const char* name;
        std::optional<std::string> setting;
        bool mpv;
    };
    // The order matters for the first entry only: it needs a setting that was never written. "mp"
    // against the running "mpv" shows that the whole name must match.
    const Case cases[] = {
        {"missing: the first player", std::nullopt, true},
        {"empty: the first player", "", true},
        {"a player that runs", "mpv", true},
        {"a player that is not running", "vlc", false},
        {"a name that only begins like a running one", "mp", false},
        {"builtin", "builtin", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CreatesMpv(c.setting), c.mpv) << c.name;
    }
}

TEST_F(ChooserTest, DeskwandsOwnPublishedJukeboxIsNeverChosen) {
    // Deskwand's jukebox, published while it runs, is the only player.
    ASSERT_FALSE(CreatesMpv("builtin"));
    ASSERT_NE(chooser.Publisher(), nullptr);
    // The name must be on the bus before the loop below; otherwise there would be no player to
    // pass over and the test would prove nothing.
    ASSERT_TRUE(client->WaitForOwner(mpris::JukeboxPublisher::kBusName, true, 2000));
    for (const char* setting : {"", "deskwand_jukebox"}) {
        EXPECT_FALSE(CreatesMpv(std::string(setting))) << "setting \"" << setting << "\"";
    }
    EXPECT_EQ(Player(), nullptr);
}

// Does without the fixture and builds its own owner, program and chooser, because the bus address
// has to lead nowhere.
TEST(ChooserWithoutBusTest, NoSessionBusGivesDeskwandsJukeboxAndPublishesNothing) {
    fixtures::TempFolder folder;
    // The folder is new and holds no such socket, so connecting fails.
    const std::string nowhere = "unix:path=" + folder.File("no-bus").string();
    ::setenv("DBUS_SESSION_BUS_ADDRESS", nowhere.c_str(), 1);
    ui::ManualEventLoop loop;
    // Both ways in must give null: the address from the environment and the one passed directly.
    EXPECT_EQ(mpris::BusConnection::OpenSession(loop), nullptr);
    EXPECT_EQ(mpris::BusConnection::Open(loop, nowhere), nullptr);

    RecordingOwner owner;
    fixtures::MusicFolder music;
    jukebox::JukeboxProgram program(owner.desktop, {music.Path()},
                                    media::AudioOutput{"fakesink", true});
    mpris::JukeboxChooser chooser(
        program, [] { return std::string(); },
        [&] { return mpris::BusConnection::OpenSession(owner.loop); });
    // From here on, creating the iTunes class id goes through the chooser.
    chooser.Register(owner.registry);
    const automation::DispatchRef app = owner.registry.Create(itunes::kClassId);
    EXPECT_NE(std::dynamic_pointer_cast<itunes::IiTunes>(app), nullptr);
    EXPECT_EQ(std::dynamic_pointer_cast<mpris::MprisApplication>(app), nullptr);
    EXPECT_EQ(chooser.Publisher(), nullptr);
    EXPECT_TRUE(owner.host.messageBoxes.empty()) << "no message for a missing bus";
}

TEST_F(ChooserTest, APlayerThatDoesNotAnswerGivesDeskwandsJukebox) {
    StartMpv();
    // A halted process keeps its connection and so its bus name. The chooser still finds mpv, but
    // its calls get no answer.
    ASSERT_TRUE(mpv->Stop()) << "mpv did not stop";
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(CreatesMpv("mpv"));
    const auto spent = std::chrono::duration_cast<std::chrono::milliseconds>(
                           std::chrono::steady_clock::now() - start)
                           .count();
    // Not sd-bus's own 25 s: the player link's bound (that its calls then
    // fail at once, VanishingPlayerTest counts); how much less depends on
    // how busy the machine is.
    EXPECT_LT(spent, 25000) << spent << " ms";
    // Reached only after a stop that worked, since the assertion above leaves the test otherwise.
    mpv->Continue();
}

TEST_F(ChooserTest, WithNoPlayerNamedAPlayerThatStartsUnderTheShownPageIsJoined) {
    Open();
    ASSERT_EQ(Player(), nullptr) << "no player yet: Deskwand's own jukebox";
    // Deskwand's jukebox runs at first; the same query must give null once the page has joined
    // mpv.
    ASSERT_NE(program.Running(), nullptr);

    StartMpv();
    ASSERT_TRUE(PollUntilJoined()) << "waited for the page to say it joined: " << StatusLine();
    ASSERT_NE(Player(), nullptr);
    EXPECT_EQ(Player()->BusName(), MpvPlayer::kBusName);
    EXPECT_EQ(Entries(), std::vector<std::string>{"Now Playing"});
    EXPECT_EQ(program.Running(), nullptr) << "Deskwand's own jukebox is let go";
    // Start sent over the link must reach mpv now: the status shows the title of its track.
    Bytes("S");
    EXPECT_TRUE(PollUntilStatus("First Song - Artist A")) << StatusLine();
    EXPECT_TRUE(owner.host.messageBoxes.empty());
}
