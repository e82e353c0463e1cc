// What the page reports against the real player: nothing chosen, the
// current item's text, what an idle poll costs, the availability queries
// after a change only, and full screen when armed.
#include <algorithm>

#include "mediaplayer/PlayerPageFixture.h"
#include "pages/PlayerControls.h"
#include "resources/ResourceIds.h"
#include "ui/SettingsStore.h"

using namespace resources;

namespace {

using Strings = std::vector<std::string>;

// Adds exact counting of recorded calls to the fixture that runs the page against the real player.
class StatusTest : public PlayerPageFixture {
protected:
    // Compares whole strings, and these records name object, member and kind but no arguments.
    // Seven availability queries with seven different names therefore all count as "Controls 62
    // get".
    std::size_t CountOf(const std::string& call) const {
        const auto calls = CallsMade();
        return static_cast<std::size_t>(std::count(calls.begin(), calls.end(), call));
    }
};

// With nothing chosen the status word must equal the list bit, so a further bit set by mistake
// fails here too. Start is shown in place of Pause, but disabled.
TEST_F(StatusTest, NothingChosenEnablesOnlyTheList) {
    Open();
    EXPECT_TRUE(page->IsPlayerReady());
    EXPECT_EQ(owner.host.messageBoxes, Strings{});
    EXPECT_EQ(page->GetStatusWord(), player::kListBit);
    EXPECT_EQ(page->GetStatusText(), "No playlist selected");
    EXPECT_EQ(page->GetDlgItemText(IDC_STATUS), "No playlist selected");
    EXPECT_TRUE(page->GetDlgItem(IDC_PLAYLIST)->IsWindowEnabled());
    EXPECT_TRUE(page->GetDlgItem(IDC_START)->IsWindowVisible());
    EXPECT_FALSE(page->GetDlgItem(IDC_START)->IsWindowEnabled());
    for (int id : {IDC_CLOSE, player::kPreviousTrackId, player::kNextTrackId,
                   player::kFastReverseId, player::kFastForwardId, IDC_VOLUP, IDC_VOLDOWN}) {
        EXPECT_FALSE(page->GetDlgItem(id)->IsWindowEnabled()) << "control " << id;
    }
}

// The third item has no author, so its text is the bare name without the " - ".
TEST_F(StatusTest, TheCurrentItemIsNameAndAuthorOrTheNameAlone) {
    StartPlaying("Evening");
    EXPECT_EQ(page->GetStatusText(), "First Song - Artist A");
    EXPECT_TRUE(page->GetDlgItem(IDC_PAUSE)->IsWindowVisible()) << "playing shows Pause";
    const std::vector<std::string> next = {"Second Song - Artist B", "third"};
    for (const std::string& expected : next) {
        Press(player::kNextTrackId);
        // Each try polls again, since the player may still be changing tracks when Press returns.
        ASSERT_TRUE(PumpUntil([&] {
            page->RefreshStatus();
            return page->GetStatusText() == expected;
        })) << "expected "
            << expected << ", shows " << page->GetStatusText();
    }
    // Each new text is sent once, however many polls the wait above took.
    EXPECT_EQ(StatusTextsSent(), next);
}

TEST_F(StatusTest, AnIdlePollWhilePlayingMakesFourCallsAndAsksNothingElse) {
    StartPlaying("Evening");
    // Takes up what starting left to notice, so that the ten polls counted below see no change.
    page->RefreshStatus();
    ClearRecords();
    for (int poll = 0; poll < 10; ++poll) {
        page->RefreshStatus();
    }
    // Ten polls of four calls each make 40.
    EXPECT_EQ(program->Calls().Total(), 40u) << program->Calls().Describe();
    EXPECT_EQ(CountOf("Controls 62 get"), 0u);
    EXPECT_EQ(CountOf("Settings 113 get"), 0u);
    EXPECT_TRUE(owner.frames.empty());
}

TEST_F(StatusTest, TheAvailabilityQueriesRunAfterAChangeOnly) {
    StartPlaying("Evening");
    Press(player::kNextTrackId);
    // One round asks seven names: stop, play, pause, previous, fastReverse, next and fastForward.
    // A second round would make it 14.
    EXPECT_EQ(CountOf("Controls 62 get"), 7u) << program->Calls().Describe();
    EXPECT_EQ(CountOf("Settings 113 get"), 1u);
    const auto calls = CallsMade();
    // Were Volume never asked, find would give the end and the count below would be 0 all the
    // same; the count of 1 above rules that out.
    const auto volume = std::find(calls.begin(), calls.end(), "Settings 113 get");
    EXPECT_EQ(std::count(volume, calls.end(), "Controls 62 get"), 0) << "Volume is asked last";
}

// The two results differ for view 1, where member 21 is written and the player still ends up out
// of full screen. For view 2 it is not written at all.
struct FullScreenCase {
    const char* name;
    std::uint32_t view;  // WMPView
    bool putExpected;
    bool fullScreenAfter;
};

// StatusTest already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second testing::Test.
class FullScreenTest : public StatusTest, public testing::WithParamInterface<FullScreenCase> {};

TEST_P(FullScreenTest, AppliedWhenPlayingWhileArmed) {
    const FullScreenCase& c = GetParam();
    owner.settings.WriteProfileInt(SettingsStore::kOptions, "WMPView", c.view);
    Open();
    Choose("Evening");
    page->RefreshStatus();
    // Built by count, because a "\0" literal would convert to an empty string and send nothing.
    Bytes(std::string(1, '\0'));  // the arrival arms full screen
    ASSERT_TRUE(page->IsFullScreenArmed());
    ClearRecords();
    Press(IDC_START);
    ASSERT_TRUE(PumpUntil([&] {
        page->RefreshStatus();
        return page->GetStateKey() == kPlaying;
    }));
    // Several polls may run in the wait, yet the write happens at most once.
    EXPECT_EQ(CountOf("Player 21 put"), c.putExpected ? 1u : 0u);
    EXPECT_EQ(page->PlayerWindow().IsFullScreen(), c.fullScreenAfter);
    // Disarmed in the case without a write too.
    EXPECT_FALSE(page->IsFullScreenArmed());
}

INSTANTIATE_TEST_SUITE_P(Views, FullScreenTest,
                         testing::Values(FullScreenCase{"ShownFullScreen", 3, true, true},
                                         FullScreenCase{"ShownNormal", 1, true, false},
                                         FullScreenCase{"NotShown", 2, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(StatusTest, StartOnThePageDoesNotArmButTheHandheldsStartDoes) {
    owner.settings.WriteProfileInt(SettingsStore::kOptions, "WMPView", 3);
    StartPlaying("Evening");
    Bytes(std::string(1, '\0'));  // arrival, armed; nothing changes while playing
    ASSERT_TRUE(page->IsFullScreenArmed());
    Press(player::kNextTrackId);  // a change seen while playing applies it
    ASSERT_TRUE(PollUntilPlaying("Second Song - Artist B"));
    EXPECT_TRUE(page->PlayerWindow().IsFullScreen());
    EXPECT_FALSE(page->IsFullScreenArmed());

    // Put back by hand, so that full screen seen later can only come from a new arming.
    page->PlayerWindow().SetFullScreen(false);
    Press(IDC_CLOSE);
    Press(IDC_START);
    ASSERT_TRUE(PollUntilPlaying());
    // The same kind of change that applied full screen above now finds nothing armed. The title
    // "third" also shows that Close and Start kept the second song current.
    Press(player::kNextTrackId);
    ASSERT_TRUE(PollUntilPlaying("third"));
    EXPECT_FALSE(page->IsFullScreenArmed()) << "Start on the page arms nothing";
    EXPECT_FALSE(page->PlayerWindow().IsFullScreen());

    // The handheld's Start arms after its own poll; the next poll that sees
    // the player playing applies it.
    Bytes("E");
    Bytes("S");
    EXPECT_TRUE(page->IsFullScreenArmed());
    ASSERT_TRUE(PollUntilPlaying());
    EXPECT_TRUE(page->PlayerWindow().IsFullScreen());
    EXPECT_FALSE(page->IsFullScreenArmed());
}

}  // namespace
