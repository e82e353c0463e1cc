// The jukebox's own window: the playlist chosen there, its tracks in
// columns with the playing one marked, a double-click playing a track, and
// the now-playing block following the track and its position.
#include <gtest/gtest.h>

#include <sstream>

#include "itunes/ITunesPageFixture.h"
#include "itunes/IiTunes.h"
#include "support/PageDriver.h"
#include "targets/jukebox/Jukebox.h"
#include "ui/ComboBox.h"
#include "ui/ListView.h"

namespace {

// Works on the jukebox's own window, not on the page, which is never opened here. Choose picks in
// the window's combo box and hides the fixture's function of that name. The window's texts are
// brought up to date by RefreshPlayback, so a test calls it, directly or through a helper, between
// changing the player and reading a label.
class JukeboxWindowTest : public ITunesPageFixture {
protected:
    // The song and playlist are written before the application is created, so they are in the
    // folder when the jukebox starts. The 20000 ms of long.wav are the basis of the times checked
    // below.
    void SetUp() override {
        music.AddSong({"long.wav", "Long Song", "Band", 20000});
        music.AddM3u("Long.m3u", {"first.wav", "long.wav"});
        app = std::dynamic_pointer_cast<itunes::IiTunes>(program.CreateApplication());
        ASSERT_NE(app, nullptr);
    }
    template <typename Control>
    Control& Child(int id) {
        // Searches on every call and keeps no pointer. A missing id throws with its number, and a
        // control of another type makes the reference cast throw, so a test never goes on with the
        // wrong control.
        for (ui::Window* child : Browser().Children()) {
            if (child->GetDlgCtrlID() == id) {
                return dynamic_cast<Control&>(*child);
            }
        }
        throw std::runtime_error("no control " + std::to_string(id));
    }
    ui::ListView& Tracks() { return Child<ui::ListView>(jukebox::JukeboxWindow::kTracksId); }
    // The user picks the playlist whose entry ends with ": name".
    void Choose(const std::string& name) {
        auto& playlists = Child<ui::ComboBox>(jukebox::JukeboxWindow::kPlaylistsId);
        for (int i = 0; i < playlists.GetCount(); ++i) {
            const std::string text = playlists.GetLBText(i);
            // The separator is part of the match, so a name that is only the tail of a longer
            // playlist name is not taken for it.
            if (text.size() > name.size() && text.ends_with(": " + name)) {
                playlists.SelectFromUser(i);
                // Brings the track list and the now-playing block up to the new choice, so callers
                // can read them right away.
                Browser().RefreshPlayback();
                return;
            }
        }
        // Ends only this helper; the test that called it is marked as failed but continues.
        FAIL() << name << " is not offered";
    }
    std::vector<std::string> Column(int column) {
        std::vector<std::string> texts;
        for (int row = 0; row < Tracks().GetItemCount(); ++row) {
            texts.push_back(Tracks().GetItemText(row, column));
        }
        return texts;
    }
    const media::NowPlaying& Now() { return Browser().Now(); }
    std::string Shown(const ui::Window& control) { return control.GetWindowText(); }
    // Until the window says the player is in that state.
    bool WaitForState(const std::string& state) {
        // Each turn refreshes the window before comparing, as the label shows the player's state
        // as of the last refresh.
        const bool reached = PumpUntil([&] {
            Browser().RefreshPlayback();
            return Shown(Now().State()) == state;
        });
        // Reports the text actually shown, while the returned value lets the caller stop with its
        // own assertion.
        EXPECT_TRUE(reached) << "the window shows " << Shown(Now().State()) << ", not " << state;
        return reached;
    }

    std::shared_ptr<itunes::IiTunes> app;
};

using Texts = std::vector<std::string>;

TEST_F(JukeboxWindowTest, TheListFollowsTheChosenPlaylistAndMarksThePlayingTrack) {
    std::vector<std::string> headers;
    for (const auto& column : Tracks().GetColumns()) {
        headers.push_back(column.text);
    }
    EXPECT_EQ(headers, (Texts{"Title", "Artist", "Album", "Time"}));
    EXPECT_EQ(Tracks().GetItemCount(), 0) << "nothing chosen yet";

    Choose("Evening");
    // The third file has no tags, so its title is the file name and its artist stays blank.
    EXPECT_EQ(Column(0), (Texts{"First Song", "Second Song", "third"}));
    EXPECT_EQ(Column(1), (Texts{"Artist A", "Artist B", ""}));
    // Choosing alone marks row 0; nothing has been played yet.
    EXPECT_EQ(Tracks().GetMarked(), 0) << "the first track is current";

    Choose("Morning");
    EXPECT_EQ(Column(0), (Texts{"Second Song", "First Song"}));

    Choose("Long");
    EXPECT_EQ(Column(0), (Texts{"First Song", "Long Song"}));
    // Row 1 is long.wav, and column 3 is the time: 20000 ms are 20 seconds, shown as 0:20.
    EXPECT_EQ(Tracks().GetItemText(1, 3), "0:20");
    ASSERT_TRUE(app->Play().Succeeded());
    // NextTrack is called once the player really plays, so the step to row 1 starts from a running
    // first track.
    ASSERT_TRUE(PumpUntil([&] { return PlayerState() == itunes::kPlayerPlaying; }));
    app->NextTrack();
    Browser().RefreshPlayback();
    EXPECT_EQ(Tracks().GetMarked(), 1) << "the mark follows the playing track";
    EXPECT_EQ(Shown(Now().Title()), "Long Song");
    EXPECT_EQ(Shown(Now().Artist()), "Band");
    // The text counts from 1 while rows count from 0, so row 1 of two tracks reads as 2 of 2.
    EXPECT_EQ(Shown(Now().Position()), "Playlist: Long (2 of 2)");
}

TEST_F(JukeboxWindowTest, ADoubleClickOnATrackPlaysIt) {
    Choose("Long");
    // Row 1 and not row 0, because row 0 is already current after the choice and would not show
    // that the clicked row was used. Play is not called; the double-click alone starts the track.
    Tracks().ActivateFromUser(1);
    ASSERT_TRUE(WaitForState("Playing"));
    EXPECT_EQ(Tracks().GetMarked(), 1);
    EXPECT_EQ(Tracks().GetCurSel(), 1);
    EXPECT_EQ(Shown(Now().Title()), "Long Song");

    // The list has rows 0 and 1 only. The title is read after a refresh, so a change of track
    // would be seen.
    Tracks().ActivateFromUser(5);  // past the end: nothing happens
    Browser().RefreshPlayback();
    EXPECT_EQ(Shown(Now().Title()), "Long Song");
}

// The playing song's title reads at the size the window opens with, and at
// any size every part lies on the window.
TEST_F(JukeboxWindowTest, EveryPartLiesOnTheWindowAtAnySize) {
    // Read before any resizing, since the font height below is checked for the opening size only.
    const ui::Rect opened = Browser().GetClientRect();
    EXPECT_GE(Now().Title().FontHeight(), 24)
        << "opened at " << opened.Width() << "x" << opened.Height();
    // From a small window to a full-size screen; the same window is resized in turn, so each
    // layout also follows from a previous one.
    const struct { int width, height; } sizes[] = {{480, 360}, {760, 560}, {1920, 1080}};
    for (const auto& size : sizes) {
        Browser().SizeFromHost(size.width, size.height);  // as the user or full screen
        const ui::Rect client = Browser().GetClientRect();
        for (const ui::Window* child : Browser().Children()) {
            // Child rectangles are compared directly with 0 and the client area's right and
            // bottom, so a part that touches the edge still counts as inside.
            const ui::Rect rect = child->GetWindowRect();
            EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= client.right &&
                        rect.bottom <= client.bottom)
                << size.width << "x" << size.height << ": control " << child->GetDlgCtrlID()
                << " at " << rect.left << "," << rect.top << " to " << rect.right << ","
                << rect.bottom;
        }
    }
}

TEST_F(JukeboxWindowTest, TheNowPlayingTextsFollowASeek) {
    Choose("Long");
    Tracks().ActivateFromUser(1);
    ASSERT_TRUE(WaitForState("Playing"));
    media::Playback& playback = program.Running()->Player();
    // Paused before the seek so that the position stands still; while playing, the elapsed time
    // could run past 0:12 before it is read.
    playback.Pause();
    ASSERT_TRUE(WaitForState("Paused"));
    playback.Seek(12000);
    // The seek takes effect while the loop runs, so the label is refreshed and compared until it
    // arrives.
    ASSERT_TRUE(PumpUntil([&] {
        Browser().RefreshPlayback();
        return Shown(Now().Elapsed()) == "0:12";
    })) << Shown(Now().Elapsed());
    // What is left of the 20 seconds after 12, shown with a minus sign.
    EXPECT_EQ(Shown(Now().Remaining()), "-0:08");
    const ui::ProgressBar& bar = Now().Progress();
    // The filled part in whole tenths: 12 of 20 seconds is 0.6, so 6. Integer division drops any
    // finer difference, and using the bar's own low and high keeps the check free of its range.
    EXPECT_EQ((bar.GetPos() - bar.GetLow()) * 10 / (bar.GetHigh() - bar.GetLow()), 6);
    EXPECT_EQ(Shown(Now().State()), "Paused");
}

// A music folder that is not there yet: the window says so, and lists the
// folder once it appears.
TEST(JukeboxWindowFolderTest, AMissingMusicFolderIsToldUntilItAppearsAndIsListed) {
    fixtures::MusicFolder music;
    // Only the parent folder exists at this point; the program is given a subfolder that nobody
    // has made yet.
    const std::filesystem::path folder = music.Path() / "Music";
    RecordingOwner owner;
    jukebox::JukeboxProgram program(owner.desktop, {folder}, media::AudioOutput{"fakesink", true});
    const automation::DispatchRef app = program.CreateApplication();
    ASSERT_NE(program.Running(), nullptr);
    jukebox::JukeboxWindow& window = program.Running()->Window();
    ui::ComboBox* playlists = nullptr;
    for (ui::Window* child : window.Children()) {
        if (child->GetDlgCtrlID() == jukebox::JukeboxWindow::kPlaylistsId) {
            playlists = dynamic_cast<ui::ComboBox*>(child);
        }
    }
    ASSERT_NE(playlists, nullptr);
    const std::string missing = "No music folder: " + folder.string();
    // The notes can hold several lines, so each is compared whole with the expected one.
    // Refreshing first makes the answer current on every turn of the waiting loop.
    const auto tells = [&] {
        window.RefreshPlayback();
        std::istringstream notes(window.Now().Notes().GetWindowText());
        for (std::string line; std::getline(notes, line);) {
            if (line == missing) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(fixtures::PumpUntil(owner.loop, tells, 5000))
        << "waited for the missing folder's line:\n"
        << window.Now().Text();
    // Reads the combo box as it is, without a refresh; its entries have to change through the
    // loop's own work once the folder is found.
    const auto listsNight = [&] {
        for (int i = 0; i < playlists->GetCount(); ++i) {
            if (playlists->GetLBText(i).ends_with(": Night")) {
                return true;
            }
        }
        return false;
    };
    EXPECT_FALSE(listsNight());

    // Paths are relative to the parent folder, so adding the song is what makes the missing
    // subfolder appear.
    music.AddSong({"Music/first.wav", "First Song", "Artist A"});
    music.AddM3u("Music/Night.m3u", {"first.wav"});
    ASSERT_TRUE(fixtures::PumpUntil(owner.loop, listsNight, 5000))
        << "waited for the new folder's playlist";
    // Awaited separately from the playlist, as the notes are only updated by the refresh in tells
    // and need not change at the same moment as the list.
    EXPECT_TRUE(fixtures::PumpUntil(
        owner.loop, [&] { return !tells(); }, 5000))
        << "the line stays:\n"
        << window.Now().Text();
}

}  // namespace
