#include <cstdlib>
#include <sstream>

#include "PlayerTestBase.h"
#include "TestFrame.h"
#include "TestPane.h"
#include "automation/HostedControl.h"
#include "targets/media/AudioEngine.h"
#include "targets/media/Library.h"
#include "targets/player/PlayerView.h"

namespace {

class EventsViewTest : public PlayerTestBase {
protected:
    automation::HostedControl& Hosted() {
        // The cast is to a reference, so a player that is no HostedControl throws std::bad_cast
        // and fails the test here, not at some later call.
        return dynamic_cast<automation::HostedControl&>(*Player());
    }
    // The sink is shared between the player's event source and the test, so the test can go on
    // reading the recorded events after handing it over.
    std::shared_ptr<RecordingSink> Advise() {
        auto sink = std::make_shared<RecordingSink>();
        Hosted().Events().Advise(sink);
        return sink;
    }
    // Lets the watcher see what the folder did; true when `count` events came.
    bool CollectionChanges(const RecordingSink& sink, int count) {
        // Compares with >= because one change in the folder may raise more than one event; an
        // exact match could be stepped over between two looks.
        return PumpUntil([&] { return sink.CountOf(kPlaylistCollectionChange) >= count; }, 3000);
    }
};

// The steps build on one another: Night is added first and renamed to Dawn last, so their order
// matters. The starting folder holds Empty, Evening and Morning.
TEST_F(EventsViewTest, PlaylistFilesAppearingChangingAndGoingRaiseTheCollectionChange) {
    const auto sink = Advise();
    const struct {
        const char* what;
        std::function<void()> act;
        std::vector<std::string> names;
    } steps[] = {
        {"a playlist appears",
         [&] { music.AddM3u("Night.m3u", {"first.wav"}); },
         {"Empty", "Evening", "Morning", "Night"}},
        {"a playlist changes",
         [&] {
             // Writes the same file name with new entries, so the list of names stays as it was;
             // the count of 2 checked after the loop shows that the new contents were read.
             music.AddM3u("Empty.m3u", {"first.wav", "second.wav"});
         },
         {"Empty", "Evening", "Morning", "Night"}},
        {"a playlist goes", [&] { music.Remove("Morning.pls"); }, {"Empty", "Evening", "Night"}},
        {"a playlist is renamed",
         [&] { std::filesystem::rename(music.File("Night.m3u"), music.File("Dawn.m3u")); },
         {"Dawn", "Empty", "Evening"}},
    };
    // Holds the number of events seen so far. If the first step raised two events, it becomes 2
    // after settling, and the next step has to bring a third; without that, a late duplicate could
    // pass for the next step's event.
    int expected = 0;
    for (const auto& s : steps) {
        s.act();
        ++expected;
        ASSERT_TRUE(CollectionChanges(*sink, expected)) << s.what;
        // Settle: one change may come as several events; count what came.
        PumpUntil([] { return false; }, 100);
        expected = sink->CountOf(kPlaylistCollectionChange);
        EXPECT_EQ(LibraryNames(), s.names) << s.what;
    }
    // getByName answers with an array of playlists, even for a single match, so the playlist
    // itself is item 0.
    const DispatchRef changed =
        Call(GetRef(Player(), kPlaylistCollection), kGetByName, {"Empty"}).AsDispatch();
    EXPECT_EQ(Get(Call(changed, kArrayItem, {0}).AsDispatch(), kPlaylistCount).AsInt(), 2);
}

TEST_F(EventsViewTest, OtherFilesInTheFolderRaiseNothing) {
    const auto sink = Advise();
    music.AddSong({"new.wav", "New", "Band"});
    music.AddFile("cover.jpg", "\xFF\xD8\xFF");
    std::filesystem::create_directories(music.File("Album"));
    // The condition never holds, so this pumps for the whole time and gives an unwanted event the
    // chance to arrive before the count is checked.
    PumpUntil([] { return false; }, 300);
    EXPECT_EQ(sink->CountOf(kPlaylistCollectionChange), 0);
}

TEST_F(EventsViewTest, ADiscInsertedOrRemovedRaisesTheMediaChangeWithTheDrive) {
    // Replaced before Advise, which is the first use of the player in this test; the events below
    // can only come if the player listens to this object.
    drives = std::make_shared<media::ManualCdDrives>(2);
    const auto sink = Advise();
    drives->Insert(1, {"One", "Two"});
    drives->Eject(1);
    drives->Insert(0, {"Solo"});
    // Nothing is pumped between the drive calls and this check, so the events have to be raised
    // within Insert and Eject. It is an ASSERT because the loop below indexes three events.
    ASSERT_EQ(sink->events.size(), 3u);
    // Drive numbers count from 0 and follow the calls above: insert in 1, eject from 1, insert in
    // 0. Insertion and removal raise the same event, with the drive as its one argument.
    const int drivesTold[] = {1, 1, 0};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(sink->events[i].dispid, kCdromMediaChange) << i;
        ASSERT_EQ(sink->events[i].args.size(), 1u) << i;
        EXPECT_EQ(sink->events[i].args[0].AsInt(), drivesTold[i]) << i;
    }
    const DispatchRef cds = GetRef(Player(), kCdromCollection);
    // Drive 1 was emptied again, so its playlist is still there to ask for but has no items.
    EXPECT_EQ(Get(GetRef(Call(cds, kCdromItem, {1}).AsDispatch(), kCdromPlaylist), kPlaylistCount)
                  .AsInt(),
              0);
}

TEST_F(EventsViewTest, AFailingSinkDoesNotStopThePlayer) {
    // Throws on whatever event it is given. If the player let the error through, it would come out
    // of Insert or PumpUntil and end the test.
    struct Failing : automation::Dispatch {
        automation::Variant Invoke(int, automation::CallKind,
                                   std::span<const automation::Variant>) override {
            throw automation::AutomationError("sink is gone");
        }
    };
    Hosted().Events().Advise(std::make_shared<Failing>());
    drives->Insert(0, {"One"});
    music.AddM3u("Night.m3u", {"first.wav"});
    PumpUntil([] { return false; }, 300);
    // The three sample playlists and Night: the folder is still followed after the sink has
    // failed.
    EXPECT_EQ(LibraryNames().size(), 4u);
}

TEST_F(EventsViewTest, TheViewShowsItemPlaylistAndProgress) {
    TestFrame frame(desktop);
    std::unique_ptr<ui::Window> window = Hosted().CreateView(frame, 1014, {0, 0, 300, 120});
    ASSERT_TRUE(window->Exists());
    EXPECT_EQ(window->GetParent(), &frame);
    EXPECT_EQ(window->GetDlgCtrlID(), 1014);
    EXPECT_EQ(window->GetWindowRect(), (ui::Rect{0, 0, 300, 120}));
    auto& view = dynamic_cast<player::PlayerView&>(*window);
    const media::NowPlaying& now = view.Now();
    EXPECT_EQ(now.Title().GetWindowText(), "No item");
    for (const ui::Window* child : view.Children()) {
        const ui::Rect rect = child->GetWindowRect();
        EXPECT_TRUE(rect.left >= 0 && rect.top >= 0 && rect.right <= 300 && rect.bottom <= 120)
            << "control " << child->GetDlgCtrlID() << " outside the view";
    }

    music.AddSong({"long.wav", "Long Song", "Band", 20000});
    music.AddM3u("Long.m3u", {"first.wav", "long.wav"});
    PumpUntil([&] { return LibraryNames().size() == 4; });
    Choose("Long");
    Control(kNext);
    Control(kPlay);
    ASSERT_TRUE(WaitForState(3));
    ASSERT_TRUE(PumpUntil([&] {
        loop.Advance(600);  // the view's refresh timer
        return now.Elapsed().GetWindowText() == "0:01";
    })) << view.Text();
    EXPECT_EQ(now.Remaining().GetWindowText(), "-0:19");
    EXPECT_EQ(now.Title().GetWindowText(), "Long Song");
    EXPECT_EQ(now.Artist().GetWindowText(), "Band");
    EXPECT_EQ(now.Position().GetWindowText(), "Playlist: Long (2 of 2)");
    EXPECT_EQ(now.State().GetWindowText(), "Playing");
    EXPECT_NE(now.Notes().GetWindowText().find("silent output"), std::string::npos)
        << now.Notes().GetWindowText();
    // 1 s of 20 s: a twentieth of the bar, give or take the second's part.
    const ui::ProgressBar& bar = now.Progress();
    const int range = bar.GetHigh() - bar.GetLow();
    EXPECT_GE(bar.GetPos() - bar.GetLow(), range / 20);
    EXPECT_LT(bar.GetPos() - bar.GetLow(), range / 10);
    Control(kPause);
    EXPECT_EQ(now.State().GetWindowText(), "Paused");
}

// A window or a screen taller than the block: the block stands in its
// middle, not at its top with the rest left empty, and the time left ends
// where the bar ends.
TEST_F(EventsViewTest, TheBlockStandsInTheMiddleOfTheRoom) {
    const struct {
        int width, height;
    } rooms[] = {{480, 360}, {1280, 720}, {1920, 1200}, {300, 120}};
    for (const auto& room : rooms) {
        const std::string what = std::to_string(room.width) + "x" + std::to_string(room.height);
        TestFrame frame(desktop);
        std::unique_ptr<ui::Window> window =
            Hosted().CreateView(frame, 1014, {0, 0, room.width, room.height});
        const media::NowPlaying& now = dynamic_cast<player::PlayerView&>(*window).Now();
        const ui::Rect cover = now.Cover().GetWindowRect();
        EXPECT_LE(std::abs((cover.top + cover.bottom) / 2 - room.height / 2), room.height / 10)
            << what << ": cover at " << cover.top << ".." << cover.bottom;
        const ui::Rect bar = now.Progress().GetWindowRect();
        EXPECT_EQ(now.Remaining().GetWindowRect().right, bar.right) << what;
        EXPECT_TRUE(now.Remaining().HasStyle(resources::cs::Right)) << what;
    }
}

TEST_F(EventsViewTest, TheViewSaysWhenTheLibraryHoldsMorePlaylistFilesThanItReads) {
    TestFrame frame(desktop);
    std::unique_ptr<ui::Window> window = Hosted().CreateView(frame, 1014, {0, 0, 300, 120});
    auto& view = dynamic_cast<player::PlayerView&>(*window);
    EXPECT_EQ(view.Text().find("Library:"), std::string::npos) << view.Text();
    for (std::size_t i = 0; i < media::Library::kMaxPlaylists; ++i) {
        music.AddM3u("List " + std::to_string(i) + ".m3u", {"first.wav"});
    }
    ASSERT_TRUE(PumpUntil([&] {
        loop.Advance(600);  // the view's refresh timer
        return view.Now().Notes().GetWindowText().find("Library: more than 1000 playlist files") !=
               std::string::npos;
    })) << view.Text();
}

TEST_F(EventsViewTest, AMissingMusicFolderIsToldUntilItAppearsAndIsListed) {
    folder = music.Path() / "Music";
    TestFrame frame(desktop);
    std::unique_ptr<ui::Window> window = Hosted().CreateView(frame, 1014, {0, 0, 300, 120});
    auto& view = dynamic_cast<player::PlayerView&>(*window);
    const std::string missing = "No music folder: " + folder.string();
    const auto tells = [&] {
        loop.Advance(600);  // the view's refresh timer
        std::istringstream notes(view.Now().Notes().GetWindowText());
        for (std::string line; std::getline(notes, line);) {
            if (line == missing) {
                return true;
            }
        }
        return false;
    };
    ASSERT_TRUE(PumpUntil(tells)) << "waited for the missing folder's line:\n" << view.Text();
    EXPECT_TRUE(LibraryNames().empty());

    music.AddSong({"Music/first.wav", "First Song", "Artist A"});
    music.AddM3u("Music/Night.m3u", {"first.wav"});
    ASSERT_TRUE(PumpUntil([&] { return LibraryNames() == std::vector<std::string>{"Night"}; }))
        << "waited for the new folder's playlist";
    EXPECT_TRUE(PumpUntil([&] { return !tells(); })) << "the line stays:\n" << view.Text();
}

TEST_F(EventsViewTest, FullScreenGoesToTheWindowThatHoldsTheView) {
    // Without a view there is nothing to fill the screen, and no failure.
    Put(Player(), kFullScreen, true);
    EXPECT_TRUE(Get(Player(), kFullScreen).AsBool());

    TestFrame frame(desktop);
    // The view sits in the pane and the pane in the frame, so the request has to find its way up
    // through the pane.
    TestPane pane(frame);
    std::unique_ptr<ui::Window> view = Hosted().CreateView(pane, 1014, {0, 0, 300, 120});
    Put(Player(), kFullScreen, true);
    EXPECT_TRUE(frame.IsFullScreen());
    Put(Player(), kFullScreen, false);
    EXPECT_FALSE(frame.IsFullScreen());
    // One request for switching on and one for switching off; the count has to stay at 2 once the
    // view is gone.
    EXPECT_EQ(frame.requests, 2);

    view.reset();
    Put(Player(), kFullScreen, true);
    EXPECT_EQ(frame.requests, 2) << "a view that went is not followed";
}

// The silent output takes over on its own when the sound output is missing
// or cannot open, and when the environment asks for it.
TEST(AudioOutputTest, TheSilentOutputTakesOverWhenNeeded) {
    ui::ManualEventLoop loop;
    const struct {
        const char* what;
        media::AudioOutput output;
        bool silent;
    } cases[] = {
        {"no such sink", {"deskwand-no-such-sink", false}, true},
        {"a sink that cannot open", {"filesink", false}, true},
        {"forced", {"autoaudiosink", true}, true},
        {"a sink that opens", {"fakesink", false}, true},  // a fake sink is no sound either
    };
    for (const auto& c : cases) {
        media::AudioEngine engine(loop, c.output);
        // A missing or unusable sink must not leave the engine out of order: it works in every
        // case, and IsSilent alone tells that nothing is heard.
        EXPECT_TRUE(engine.IsWorking()) << c.what;
        EXPECT_EQ(engine.IsSilent(), c.silent) << c.what;
    }
    // A null value means the variable is unset. Being set is not enough to ask for silence: "1"
    // and "yes" do, "0" does not.
    const struct {
        const char* value;
        bool silent;
    } values[] = {{nullptr, false}, {"1", true}, {"yes", true}, {"0", false}, {"", false}};
    for (const auto& v : values) {
        if (v.value == nullptr) {
            ::unsetenv("DESKWAND_SILENT_AUDIO");
        } else {
            ::setenv("DESKWAND_SILENT_AUDIO", v.value, 1);
        }
        EXPECT_EQ(media::AudioOutput::FromEnvironment().forceSilent, v.silent)
            << (v.value != nullptr ? v.value : "unset");
    }
    ::unsetenv("DESKWAND_SILENT_AUDIO");
}

// A silent output plays on in real time: the item ends and the next one
// plays, as with sound.
TEST_F(EventsViewTest, TheSilentOutputKeepsTime) {
    output = {"deskwand-no-such-sink", false};
    Choose("Morning");
    Control(kPlay);
    ASSERT_TRUE(WaitForState(3));
    // Morning starts with Second Song, so seeing First Song means that the first entry ran to its
    // end without a call to next. State 1 then follows after the last entry.
    EXPECT_TRUE(PumpUntil([&] { return CurrentItem() == "First Song - Artist A"; }));
    EXPECT_TRUE(WaitForState(1));
}

}  // namespace
