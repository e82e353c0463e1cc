// The page's actions against the real player: the scans toggling with the
// rate, the volume steps, the transport from the buttons and the handheld,
// and no model object outliving the operation that obtained it.
#include <functional>

#include "mediaplayer/PlayerPageFixture.h"
#include "pages/PlayerControls.h"
#include "pages/RemoteMessages.h"
#include "resources/ResourceIds.h"

using namespace resources;

namespace {

// Play states as the control's GetPlayState returns them. The transport cases compare the page's
// state key with the same numbers.
constexpr int kScanningForward = 4;
constexpr int kScanningReverse = 5;
constexpr int kPaused = 2;
constexpr int kStopped = 1;
constexpr int kPlaying = PlayerPageFixture::kPlaying;

class CommandsTest : public PlayerPageFixture {};

// One way to start a scan. The action takes the fixture as an argument because the table of cases
// is built before any fixture exists.
struct Scan {
    const char* name;
    std::function<void(CommandsTest&)> act;
    int scanningState;
};

class ScanTest : public CommandsTest, public testing::WithParamInterface<Scan> {};

// The same action runs twice: the first must bring the scanning state and a rate other than 1.0,
// the second must bring back plain playing at 1.0. The direction is told by the state alone, since
// the rate is only checked for having changed.
TEST_P(ScanTest, ASecondPressReturnsToNormalSpeed) {
    const Scan& scan = GetParam();
    StartPlaying("Evening");
    ASSERT_EQ(Rate(), 1.0);
    scan.act(*this);
    ASSERT_TRUE(WaitForState(scan.scanningState)) << "state " << PlayState();
    EXPECT_NE(Rate(), 1.0);
    // Polls while the player scans, so the second press comes after the page has had a look at the
    // scanning state.
    page->RefreshStatus();
    scan.act(*this);
    ASSERT_TRUE(WaitForState(kPlaying)) << "state " << PlayState();
    EXPECT_EQ(Rate(), 1.0);
}

// Buttons and handheld codes share one table, so both ways in are held to the same toggle. Each
// name becomes part of a test name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Scans, ScanTest,
    testing::Values(Scan{"ForwardButton", [](CommandsTest& t) { t.Press(player::kFastForwardId); },
                         kScanningForward},
                    Scan{"ReverseButton", [](CommandsTest& t) { t.Press(player::kFastReverseId); },
                         kScanningReverse},
                    Scan{"ForwardCode", [](CommandsTest& t) { t.Bytes("N"); }, kScanningForward},
                    Scan{"ReverseCode", [](CommandsTest& t) { t.Bytes("P"); }, kScanningReverse}),
    [](const auto& info) { return std::string(info.param.name); });

// Volume trace: 98 plus 5 would be 103 but reads back as 100, "-" gives 95, the down button 90,
// and two "+" give 95 and then 100.
TEST_F(CommandsTest, VolumeStepsOfFiveLeaveTheRangeToThePlayer) {
    StartPlaying("Evening");
    const CWMPSettings settings = page->Player().GetSettings();
    settings.SetVolume(98);
    // Drops the calls the test itself made to get the settings and set 98, so that only the
    // button's calls are compared below.
    ClearRecords();
    Press(IDC_VOLUP);
    // Must come before the volume is read back, because that read is a player call too and would
    // join the list.
    EXPECT_EQ(CallsMade(),
              (std::vector<std::string>{"Player 5 get", "Settings 107 get", "Settings 107 put"}))
        << "one read and one write, and no poll";
    EXPECT_EQ(settings.GetVolume(), 100) << "the player keeps its own range";
    Bytes("-");
    EXPECT_EQ(settings.GetVolume(), 95);
    Press(IDC_VOLDOWN);
    Bytes("+");
    Bytes("+");
    EXPECT_EQ(settings.GetVolume(), 100);
}

// Each row fills either the codes or the buttons; state is the play state expected once they have
// taken effect.
struct Transport {
    const char* name;
    std::string codes;  // handheld bytes, or empty for buttons
    std::vector<int> buttons;
    int state;
};

class TransportTest : public CommandsTest, public testing::WithParamInterface<Transport> {};

// Waits on the player first and only then polls the page, so the state key is compared when the
// player has already reached the state.
TEST_P(TransportTest, ReachesThePlayerAndPollsAtOnce) {
    const Transport& t = GetParam();
    StartPlaying("Evening");
    for (int id : t.buttons) {
        Press(id);
    }
    Bytes(t.codes);
    ASSERT_TRUE(WaitForState(t.state)) << "state " << PlayState();
    page->RefreshStatus();
    EXPECT_EQ(page->GetStateKey(), t.state);
    // StartPlaying emptied the recorded frames, so a status word found here was sent after the
    // action began.
    EXPECT_FALSE(owner.Words(wire::FrameType::StatusWord).empty()) << "the change was sent";
}

// Two rows end in the state they began in: "WR" pauses and restarts, and StartAfterStop closes and
// starts again.
INSTANTIATE_TEST_SUITE_P(
    Actions, TransportTest,
    testing::Values(Transport{"PauseButton", "", {IDC_PAUSE}, kPaused},
                    Transport{"PauseCode", "W", {}, kPaused},
                    Transport{"CloseButton", "", {IDC_CLOSE}, kStopped},
                    Transport{"StopCode", "E", {}, kStopped},
                    Transport{"RestartCode", "WR", {}, kPlaying},
                    Transport{"StartAfterStop", "", {IDC_CLOSE, IDC_START}, kPlaying}),
    [](const auto& info) { return std::string(info.param.name); });

// The poll sits inside the condition, so each round compares freshly read text; the change of
// track may need several rounds of the loop. The step back relies on the second song having been
// reached.
TEST_F(CommandsTest, NextAndPreviousFromTheHandheld) {
    StartPlaying("Evening");
    Bytes("L");
    ASSERT_TRUE(PumpUntil([&] {
        page->RefreshStatus();
        return page->GetStatusText() == "Second Song - Artist B";
    }));
    Bytes("F");
    ASSERT_TRUE(PumpUntil([&] {
        page->RefreshStatus();
        return page->GetStatusText() == "First Song - Artist A";
    }));
}

TEST_F(CommandsTest, AFailedCallEndsTheActionInAnErrorBox) {
    StartPlaying("Evening");
    // Set only after StartPlaying, whose own calls would otherwise use up the count. The first
    // call of the press gets the controls object and the second is the one that fails.
    program->Calls().FailAtCall(2, "The player is busy.");
    Press(player::kNextTrackId);  // controls, then next fails
    EXPECT_EQ(owner.host.messageBoxes, (std::vector<std::string>{"The player is busy."}));
    // The total includes the failed call, so a poll after it would raise the number above 2.
    EXPECT_EQ(program->Calls().Total(), 2u) << "no poll after the failure";
    EXPECT_EQ(page->GetStatusText(), "First Song - Artist A");
}

// Page operations, after each of which no model object may be left. A few
// run several steps; the census is taken after each step.
struct Operation {
    const char* name;
    // Gets the fixture and a callback to call after each step; the string names the step in a
    // failure message.
    std::function<void(CommandsTest&, const std::function<void(const std::string&)>&)> run;
};

class ReferencesTest : public CommandsTest, public testing::WithParamInterface<Operation> {};

// Counts the live model objects after the start and after each step, so a leaked reference is
// reported at the step that left it.
TEST_P(ReferencesTest, NoModelObjectOutlivesTheOperation) {
    // The disc goes in before the page opens, so the playlist list already holds its entry when
    // the Choose case picks it.
    drives->Insert(0, {"Track 1"});
    StartPlaying("Evening");
    EXPECT_EQ(program->LiveObjects(), 0u) << "after opening and starting";
    GetParam().run(*this, [this](const std::string& step) {
        EXPECT_EQ(program->LiveObjects(), 0u) << "after " << step;
    });
    // The page must still hold its one control; otherwise a count of zero objects could simply
    // mean that the player was gone.
    EXPECT_EQ(program->LiveControls(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Operations, ReferencesTest,
    testing::Values(Operation{"Poll",
                              [](CommandsTest& t, const auto& check) {
                                  t.page->RefreshStatus();
                                  check("an idle poll");
                                  // Makes the page forget the state, so the next poll describes it
                                  // afresh instead of finding nothing changed.
                                  t.page->CloseTarget();
                                  t.page->RefreshStatus();
                                  check("a poll that describes the state");
                              }},
                    Operation{"Refill",
                              [](CommandsTest& t, const auto& check) {
                                  t.page->SendMessage(WM_PLAYLISTSCHANGED);
                                  check("a refill");
                              }},
                    Operation{"Choose",
                              [](CommandsTest& t, const auto& check) {
                                  t.Choose("Morning");
                                  check("choosing a library playlist");
                                  // Index 2 is the third entry of the list, the disc inserted at
                                  // the start of the test.
                                  t.page->Item<ui::ComboBox>(IDC_PLAYLIST)->SelectFromUser(2);
                                  check("choosing the disc");
                              }},
                    Operation{"Buttons",
                              [](CommandsTest& t, const auto& check) {
                                  // The scan buttons are listed twice in a row, so that the second
                                  // press of each toggle is checked as well.
                                  for (int id : {player::kNextTrackId, player::kPreviousTrackId,
                                                 player::kFastForwardId, player::kFastForwardId,
                                                 player::kFastReverseId, player::kFastReverseId,
                                                 IDC_VOLUP, IDC_VOLDOWN, IDC_PAUSE, IDC_RESTART,
                                                 IDC_CLOSE, IDC_START}) {
                                      // Sends the click message straight to the page. Press would
                                      // report a failure for a button the user cannot click at
                                      // that moment, and no poll runs between these steps to
                                      // update the buttons.
                                      t.page->SendMessage(ui::WM_COMMAND,
                                                          ui::MakeWParam(id, ui::BN_CLICKED));
                                      check("button " + std::to_string(id));
                                  }
                              }},
                    Operation{"Codes",
                              [](CommandsTest& t, const auto& check) {
                                  // The length is given because the text starts with a zero byte
                                  // and would otherwise be taken as empty. The 15 bytes are the 14
                                  // written ones and the literal's closing zero, so another zero
                                  // byte follows "X".
                                  for (char code : std::string("\0SLFNNPP+-WREX", 15)) {
                                      t.page->OnLinkByte(static_cast<std::uint8_t>(code));
                                      check(std::string("code ") + code);
                                  }
                              }}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
