/*
 * Exercises the player control's object model through dispatch calls: playlists, the current item
 * and its attributes, and CD drives. The fixture adds nothing to its base, whose helpers such as
 * Choose, Control and CurrentItem wrap the calls. Wrong calls are judged by the description of the
 * error they raise. The last two tests read the program's call log and object counts, to show that
 * references are released and that the log stays bounded.
 */
#include "PlayerTestBase.h"
#include "app/RegisterTargets.h"
#include "automation/HostedControl.h"

namespace {

using automation::AutomationError;
using automation::CallKind;

class ControlLibraryTest : public PlayerTestBase {};

TEST_F(ControlLibraryTest, TheApplicationRegistersTheControlUnderItsClassId) {
    automation::ObjectRegistry registry;
    RegisterTargets(registry, desktop);
    EXPECT_TRUE(registry.Contains("{6BF52A52-394A-11D3-B153-00C04F79FAA6}"));

    automation::ObjectRegistry own;
    // Called for its effect, ahead of the first use of program; the result is not needed.
    Player();
    program->Register(own);
    // Class ids compare without regard to case; the control is also the
    // hosted control its window needs.
    DispatchRef made = own.Create("{6bf52a52-394a-11d3-b153-00c04f79faa6}");
    ASSERT_TRUE(made);
    EXPECT_NE(dynamic_cast<automation::HostedControl*>(made.get()), nullptr);
    // A refusal to start shows as an empty reference from Create, not as an exception.
    program->RefuseToStart(true);
    EXPECT_FALSE(own.Create(player::PlayerProgram::kClassId));
}

TEST_F(ControlLibraryTest, GetAllListsEveryPlaylistFileInNameOrderWithItsCount) {
    // Both entries count, gone.wav included, so this list is expected to report 2.
    music.AddM3u("afternoon.m3u8", {"first.wav", "gone.wav"});
    // The order ignores case. Comparing plain character codes would put "afternoon" last, since
    // 'a' (61 hex) comes after 'E' (45 hex) and 'M' (4D hex).
    EXPECT_EQ(LibraryNames(),
              (std::vector<std::string>{"afternoon", "Empty", "Evening", "Morning"}));
    const DispatchRef all = Call(GetRef(Player(), kPlaylistCollection), kGetAll).AsDispatch();
    // In the order of the names above: afternoon 2, Empty 0, Evening 3, Morning 2.
    const int counts[] = {2, 0, 3, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(Get(Call(all, kArrayItem, {i}).AsDispatch(), kPlaylistCount).AsInt(), counts[i])
            << i;
    }
}

TEST_F(ControlLibraryTest, GetByNameFindsExactlyThatName) {
    // A second file called Evening beside the one already in the library. The name leaves out the
    // extension, so a lookup finds both.
    music.AddM3u("Evening.pls", {"[playlist]", "File1=first.wav"});
    const struct {
        const char* name;
        int count;
    } cases[] = {{"Evening", 2}, {"evening", 0}, {"Morning", 1}, {"", 0}, {"Nowhere", 0}};
    for (const auto& c : cases) {
        // The result is an array object even when nothing matches, so its count can be read
        // without a null check. Unlike the sorting, the lookup respects case: "evening" finds
        // nothing.
        const DispatchRef found =
            Call(GetRef(Player(), kPlaylistCollection), kGetByName, {c.name}).AsDispatch();
        EXPECT_EQ(Get(found, kArrayCount).AsInt(), c.count) << c.name;
    }
}

TEST_F(ControlLibraryTest, ACurrentPlaylistGivesItsNameAndItsFirstItem) {
    EXPECT_EQ(PlayState(), 0);
    // Before a playlist is chosen, both properties give an empty reference instead of an error.
    EXPECT_FALSE(GetRef(Player(), kCurrentPlaylist));
    EXPECT_FALSE(GetRef(Player(), kCurrentMedia));

    Choose("Morning");
    EXPECT_EQ(Get(GetRef(Player(), kCurrentPlaylist), kPlaylistName).AsText(), "Morning");
    EXPECT_EQ(CurrentItem(), "Second Song - Artist B");
    EXPECT_EQ(PlayState(), 10) << "made current without starting";

    Choose("Empty");
    // A playlist without entries can still be made current; there is just no current item.
    EXPECT_EQ(Get(GetRef(Player(), kCurrentPlaylist), kPlaylistCount).AsInt(), 0);
    EXPECT_FALSE(GetRef(Player(), kCurrentMedia));
}

TEST_F(ControlLibraryTest, MediaInfoReadsTheItemsAttributes) {
    music.AddSong({"tagged.wav", "Title Only", ""});
    // The #EXTINF line is not an item of its own but describes third.wav, which is therefore
    // reached after two "next". Its text is split at the dash into author and title.
    music.AddM3u("Info.m3u",
                 {"first.wav", "tagged.wav", "#EXTINF:5,Line Author - Line Title", "third.wav"});
    Choose("Info");
    const struct {
        int next;  // how many times "next" first
        const char* attribute;
        const char* value;
    } cases[] = {
        {0, "Author", "Artist A"},    {0, "Title", "First Song"}, {0, "author", "Artist A"},
        {0, "NoSuchAttribute", ""},   {1, "Author", ""},          {1, "Title", "Title Only"},
        {2, "Author", "Line Author"}, {2, "Title", "Line Title"},
    };
    for (const auto& c : cases) {
        // Choosing the playlist again goes back to its first item, so each case counts its steps
        // from there.
        Choose("Info");
        for (int i = 0; i < c.next; ++i) {
            Control(kNext);
        }
        const DispatchRef media = GetRef(Player(), kCurrentMedia);
        // Attribute names match without regard to case, as the "author" row shows, and asking for
        // an unknown one must not raise an error.
        EXPECT_EQ(Call(media, kGetItemInfo, {c.attribute}).AsText(), c.value)
            << c.attribute << " after " << c.next;
    }
}

TEST_F(ControlLibraryTest, DrivesListTheirDiscsAsPlaylists) {
    // Replaced before this test first calls Player(), so that the control works with these two
    // drives.
    drives = std::make_shared<media::ManualCdDrives>(2);
    drives->Insert(1, {"One", "Two", "Three"});
    const DispatchRef cds = GetRef(Player(), kCdromCollection);
    ASSERT_EQ(Get(cds, kCdromCount).AsInt(), 2);
    // Drives are counted from 0 and only drive 1 was given a disc. The empty drive still has a
    // playlist, with no entries.
    const DispatchRef empty = GetRef(Call(cds, kCdromItem, {0}).AsDispatch(), kCdromPlaylist);
    EXPECT_EQ(Get(empty, kPlaylistCount).AsInt(), 0);
    const DispatchRef disc = GetRef(Call(cds, kCdromItem, {1}).AsDispatch(), kCdromPlaylist);
    EXPECT_EQ(Get(disc, kPlaylistCount).AsInt(), 3);
    EXPECT_EQ(Get(disc, kPlaylistName).AsText(), "Audio CD (sr1)");

    // A disc playlist made current is the player's current playlist.
    Put(Settings(), kAutoStart, false);
    // With automatic start switched off, this only makes the disc current, so its first track is
    // still the current item below.
    Put(Player(), kCurrentPlaylist, disc);
    EXPECT_EQ(Get(GetRef(Player(), kCurrentPlaylist), kPlaylistName).AsText(), "Audio CD (sr1)");
    EXPECT_EQ(CurrentItem(), "One");

    // The test's drive is no device: every track fails to open, in turn.
    Control(kPlay);
    // Each failure moves on to the next track. After the third there is none left, and the player
    // settles in state 1 with "Three" still current.
    EXPECT_TRUE(WaitForState(1)) << PlayState();
    EXPECT_EQ(CurrentItem(), "Three");
}

// Calls the page could get wrong are errors with the member named, never
// a crash or a silent success.
TEST_F(ControlLibraryTest, WrongCallsFailWithTheMemberNamed) {
    // Each message needs to be only a part of the error's description, so the wording around it
    // may differ.
    const struct {
        const char* what;
        std::function<void()> call;
        const char* message;
    } cases[] = {
        {"unknown DISPID", [&] { Get(Player(), 9999); }, "Member not found"},
        {"wrong kind", [&] { Call(Player(), kPlayState); }, "Member not found"},
        {"missing argument", [&] { Get(Controls(), kIsAvailable); }, "Controls.isAvailable"},
        {"text expected", [&] { Get(Controls(), kIsAvailable, {3}); }, "Type mismatch"},
        {"index past the end",
         [&] {
             Call(Call(GetRef(Player(), kPlaylistCollection), kGetAll).AsDispatch(), kArrayItem,
                  {99});
         },
         "out of range"},
        {"negative drive", [&] { Call(GetRef(Player(), kCdromCollection), kCdromItem, {-1}); },
         "out of range"},
        {"not a playlist", [&] { Put(Player(), kCurrentPlaylist, Controls()); }, "not a playlist"},
        {"nothing", [&] { Put(Player(), kCurrentPlaylist, DispatchRef()); }, "not a playlist"},
    };
    for (const auto& c : cases) {
        try {
            c.call();
            // Reached only if the call returned normally, which counts as a failure here.
            ADD_FAILURE() << c.what << ": no error";
        } catch (const AutomationError& error) {
            // Only AutomationError is caught; an exception of another type would leave the loop
            // and fail the whole test.
            EXPECT_NE(std::string(error.Description()).find(c.message), std::string::npos)
                << c.what << ": " << error.Description();
        }
    }
}

// The page's operations leave nothing referenced: every model object it
// obtained is gone when its references are; the calls are all counted.
TEST_F(ControlLibraryTest, NoModelObjectOutlivesItsReferences) {
    drives->Insert(0, {"One"});
    Player();
    // Clears what was logged while the control was set up, so the totals below cover only the
    // calls made in the block.
    program->Calls().Clear();
    {
        Choose("Evening");
        const DispatchRef all = Call(GetRef(Player(), kPlaylistCollection), kGetAll).AsDispatch();
        const DispatchRef first = Call(all, kArrayItem, {0}).AsDispatch();
        const DispatchRef disc = GetRef(
            Call(GetRef(Player(), kCdromCollection), kCdromItem, {0}).AsDispatch(), kCdromPlaylist);
        EXPECT_EQ(CurrentItem(), "First Song - Artist A");
        // The collections and the drive fetched on the way were held only by temporaries, and
        // CurrentItem keeps no media object, so none of them is counted.
        EXPECT_EQ(program->LiveObjects(), 3u) << "the array, its item and the disc's playlist";
    }
    EXPECT_EQ(program->LiveObjects(), 0u);
    // The control itself is counted apart from its model objects and is still alive after they are
    // gone.
    EXPECT_EQ(program->LiveControls(), 1u);
    EXPECT_GT(program->Calls().Total(), 10u);
    // The single CurrentItem call above accounts for both: it makes two calls on the media object.
    EXPECT_EQ(program->Calls().CountOf(player::ObjectType::Media), 2u)
        << program->Calls().Describe();
}

}  // namespace

// The page's idle poll for hours (four calls every 50 ms): the log keeps only
// the latest calls, every call still counts, and no object is left behind.
TEST_F(ControlLibraryTest, HoursOfIdlePollingKeepOnlyTheLatestCalls) {
    Choose("Evening");
    // The state is read once for comparison, before the log is cleared, so this call is not in the
    // totals.
    const int ready = PlayState();
    program->Calls().Clear();
    constexpr std::size_t kPolls = 10000;
    for (std::size_t poll = 0; poll < kPolls; ++poll) {
        // ASSERT rather than EXPECT stops at the first bad poll instead of reporting up to 10000
        // of them.
        ASSERT_EQ(PlayState(), ready) << "poll " << poll;
        ASSERT_EQ(CurrentItem(), "First Song - Artist A") << "poll " << poll;
        ASSERT_LE(program->Calls().Calls().size(), player::CallLog::kKeptCalls)
            << "the log grows, at poll " << poll;
        ASSERT_EQ(program->LiveObjects(), 0u) << "a model object kept, at poll " << poll;
    }
    const player::CallLog& calls = program->Calls();
    EXPECT_EQ(calls.Calls().size(), player::CallLog::kKeptCalls);
    // A poll makes one call for the state and three in CurrentItem: the current media from the
    // player, then two on the media object. 10000 polls give 40000.
    EXPECT_EQ(calls.Total(), kPolls * 4) << "every call still counts";
    // CurrentItem asks for the media's name last, so that call is the newest entry after a
    // complete poll.
    EXPECT_EQ(calls.Calls().back(),
              (player::CallLog::Call{player::ObjectType::Media, kMediaName, CallKind::PropertyGet}))
        << "the latest calls are the ones kept";
    // Two of the four calls in each poll go to the player object, hence half. This counts on the
    // log holding whole polls, that is, a multiple of four calls.
    EXPECT_EQ(calls.CountOf(player::ObjectType::Player), player::CallLog::kKeptCalls / 2)
        << "the counts are of the kept calls";
}
