/*
 * Checks what the common base of the pages does: polling, link state, reset, and Enter and Escape.
 * A ScriptedPage plays back prepared polls, and a FakePageOwner records the frames it sends, which
 * Sent turns into readable text for comparison. Each group is a table of cases run through one
 * parameterised test, so a new case is usually just a new row.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "pages/FakePageOwner.h"
#include "pages/FrameText.h"
#include "pages/ScriptedPage.h"
#include "resources/ResourceIds.h"

namespace {

using Failure = ScriptedPage::Failure;
using Poll = ScriptedPage::Poll;
using Frames = std::vector<std::string>;

Frames Sent(const FakePageOwner& owner) {
    Frames frames;
    for (const auto& frame : owner.frames) {
        frames.push_back(FrameText(frame));
    }
    return frames;
}

// The five frames of a full state in the order they must be sent. Tests compare the whole
// sequence, so a reordered frame fails as well as a changed one.
const Frames kScriptedFullState = {"caps 000007FF", "keys 2B2D464C532B2D5353464C00",
                                   "word 00000000", "text 'No connection'", "notes ''"};

// ---- RefreshStatus ----

struct RefreshCase {
    const char* name;
    // GoogleTest finds this by argument lookup and prints the case's name instead of its raw
    // bytes.
    friend void PrintTo(const RefreshCase& c, std::ostream* os) { *os << c.name; }
    // Asks for the notes to be cleared before the first poll.
    bool clearNotes;
    // One entry is used up by each RefreshStatus: whether something changed, the word, the text
    // and, where given, a failure.
    std::vector<Poll> polls;
    // The frames of the whole run of polls together, not of the last one.
    Frames frames;
    int updates;
    std::uint32_t word;  // stored afterwards
    std::string text;
};

// The page starts with word 0 and "No connection", and a frame goes out only for a value that
// differs from the stored one. In the second case the first poll says nothing changed, so its
// 0x7FF is ignored and the request to clear the notes stays pending; the next poll equals the
// stored state and sends just "notes ''". In the last case the second poll repeats 0x7FF, so only
// "text 'Paused'" follows.
const RefreshCase kRefreshCases[] = {
    {"ChangeWithEqualWordAndTextOnlyRedraws",
     false,
     {{true, 0, "No connection"}},
     {},
     1,
     0,
     "No connection"},
    {"NoChangeNeitherSendsNorRedrawsAndKeepsTheNotesForTheNextChange",
     true,
     {{false, 0x7FF, "Playing"}, {true, 0, "No connection"}},
     {"notes ''"},
     1,
     0,
     "No connection"},
    {"FailingAutomationCallKeepsTheStoredState",
     false,
     {{true, 0x21, "Ready"}, {true, 0x7FF, "Playing", Failure::Automation}},
     {"word 00000021", "text 'Ready'"},
     1,
     0x21,
     "Ready"},
    {"AnyFailureCountsAsNoChange",
     true,
     {{true, 0x7FF, "Playing", Failure::Other}, {true, 0x21, "Ready"}},
     {"word 00000021", "text 'Ready'", "notes ''"},
     1,
     0x21,
     "Ready"},
    {"WordOnly",
     false,
     {{true, 0x7FF, "No connection"}},
     {"word 000007FF"},
     1,
     0x7FF,
     "No connection"},
    {"TextOnly", false, {{true, 0, "Ready"}}, {"text 'Ready'"}, 1, 0, "Ready"},
    {"BothThenNotesOnce",
     true,
     {{true, 0x7FF, "Playing"}, {true, 0x7FF, "Paused"}},
     {"word 000007FF", "text 'Playing'", "notes ''", "text 'Paused'"},
     2,
     0x7FF,
     "Paused"},
};

class RefreshStatusTest : public testing::TestWithParam<RefreshCase> {};

TEST_P(RefreshStatusTest, SendsWhatDiffersAndRedrawsOnChange) {
    const RefreshCase& c = GetParam();
    FakePageOwner owner;
    ScriptedPage page(owner);
    if (c.clearNotes) {
        page.SetClearNotes();
    }
    page.polls.assign(c.polls.begin(), c.polls.end());
    // The controls are redrawn only once the poll's frames are out, so that
    // the handheld's answer never waits for the screen.
    std::size_t framesAtUpdate = 0;
    // Each redraw overwrites the count, so the last redraw decides. A frame sent after it would
    // leave the count below the total.
    page.onUpdate = [&] { framesAtUpdate = owner.frames.size(); };

    for (std::size_t i = 0; i < c.polls.size(); ++i) {
        // Scripted failures are raised inside the poll and must be caught there; a refresh may not
        // throw at its caller.
        EXPECT_NO_THROW(page.RefreshStatus()) << "poll " << i;
    }

    EXPECT_EQ(Sent(owner), c.frames);
    EXPECT_EQ(framesAtUpdate, c.frames.size()) << "redrawn before the last frame was sent";
    EXPECT_EQ(page.updates, c.updates);
    EXPECT_EQ(page.GetStatusWord(), c.word);
    EXPECT_EQ(page.GetStatusText(), c.text);
}

// The case's name becomes part of the test's name, so it must be unique in the table and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Polls, RefreshStatusTest, testing::ValuesIn(kRefreshCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- OnLinkByte: link state and the full-state request ----

struct LinkCase {
    const char* name;
    friend void PrintTo(const LinkCase& c, std::ostream* os) { *os << c.name; }
    std::vector<std::uint8_t> bytes;
    std::int32_t state;
    // How often the bytes ask for the full state; the byte 0 does so whatever the link state.
    int fullStates;
};

// From away, any byte counts as arriving, even 'X'; the next byte makes the page present, and an
// 'X' after arrival sends it away. For {'S', 'X', 0} that gives arrived, away and arrived again,
// with one full state for the 0.
const LinkCase kLinkCases[] = {
    {"ZeroAsFirstByteArrivesAndSendsFullState", {0}, CControlPage::arrived, 1},
    {"XAsFirstByteArrives", {'X'}, CControlPage::arrived, 0},
    {"ByteAfterAFirstXIsPresent", {'X', 'S'}, CControlPage::present, 0},
    {"XWhileArrivedLeaves", {'S', 'X'}, CControlPage::away, 0},
    {"XWhilePresentLeaves", {'S', 'N', 'X'}, CControlPage::away, 0},
    {"ByteAfterLeavingArrivesAgain", {'S', 'X', 'N'}, CControlPage::arrived, 0},
    {"ZeroWhilePresentSendsFullState", {'S', 'N', 0}, CControlPage::present, 1},
    {"ZeroAfterLeavingArrivesAndSendsFullState", {'S', 'X', 0}, CControlPage::arrived, 1},
    {"BytesOutsideTheTableOnlyMoveTheState", {0x59, 0xFF, 0x80}, CControlPage::present, 0},
};

class LinkStateTest : public testing::TestWithParam<LinkCase> {};

TEST_P(LinkStateTest, AdvancesAndAnswersTheFullStateRequest) {
    const LinkCase& c = GetParam();
    FakePageOwner owner;
    ScriptedPage page(owner);

    for (std::uint8_t byte : c.bytes) {
        page.OnLinkByte(byte);
    }

    EXPECT_EQ(page.GetLinkState(), c.state);
    // Nothing but full states is expected, so a stray frame from a command byte or a state change
    // fails the comparison too.
    Frames expected;
    for (int i = 0; i < c.fullStates; ++i) {
        expected.insert(expected.end(), kScriptedFullState.begin(), kScriptedFullState.end());
    }
    EXPECT_EQ(Sent(owner), expected);
    EXPECT_EQ(page.updates, 0);
}

INSTANTIATE_TEST_SUITE_P(Bytes, LinkStateTest, testing::ValuesIn(kLinkCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- CloseTarget, the base reset ----

struct CloseCase {
    const char* name;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
    bool create;
    bool show;
    Frames frames;
};

// A window that was never created and one that is hidden must both stay silent; the reset itself
// is checked in every case.
const CloseCase kCloseCases[] = {
    {"WindowNeverCreatedSendsNothing", false, false, {}},
    {"HiddenPageSendsNothing", true, false, {}},
    {"VisiblePageSendsWordAndText", true, true, {"word 00000000", "text 'No connection'"}},
};

class CloseTargetTest : public testing::TestWithParam<CloseCase> {};

TEST_P(CloseTargetTest, ResetsTheFieldsAndTheNextFullStateShowsNoConnection) {
    const CloseCase& c = GetParam();
    FakePageOwner owner;
    ScriptedPage page(owner);
    if (c.create) {
        ASSERT_TRUE(page.Create());
    }
    if (c.show) {
        page.ShowWindow(ui::SW_SHOW);
    }
    // Gives the page a word and text unlike those of a reset, so that the checks below cannot pass
    // on the initial values.
    page.polls = {{true, 0x7FF, "Playing"}};
    page.RefreshStatus();
    page.SetTargetState(3, 12, 4);
    // Leaves only what CloseTarget sends in the comparison.
    owner.frames.clear();

    page.CloseTarget();

    EXPECT_EQ(Sent(owner), c.frames);
    EXPECT_EQ(page.GetStateKey(), CControlPage::kNoConnection);
    EXPECT_EQ(page.ItemCount(), 0);
    EXPECT_EQ(page.ItemPosition(), 0);
    EXPECT_EQ(page.GetStatusWord(), 0u);
    EXPECT_EQ(page.GetStatusText(), "No connection");

    owner.frames.clear();
    // An explicit request is answered even by a page that is hidden or has no window, unlike the
    // reset above.
    page.SendFullState();
    EXPECT_EQ(Sent(owner), kScriptedFullState);
}

INSTANTIATE_TEST_SUITE_P(Pages, CloseTargetTest, testing::ValuesIn(kCloseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Enter and Escape inside a page ----

struct KeyCase {
    const char* name;
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
    std::function<void(ui::Dialog&)> press;
    // The command the main window gets: 1 is the usual id of OK and 2 that of Cancel.
    ui::WPARAM command;
};

const KeyCase kKeyCases[] = {
    {"EnterPostsOk", [](ui::Dialog& d) { d.PressEnter(); }, 1},
    {"EscapePostsCancel", [](ui::Dialog& d) { d.PressEscape(); }, 2},
};

class PageKeyTest : public testing::TestWithParam<KeyCase> {};

TEST_P(PageKeyTest, GoesToTheMainWindowAndThePageStaysOpen) {
    FakePageOwner owner;
    ScriptedPage page(owner);
    ASSERT_TRUE(page.Create());
    page.ShowWindow(ui::SW_SHOW);
    // Away from the Key Map button, which Enter would click.
    page.GetDlgItem(resources::IDC_STATUS)->SetFocus();

    GetParam().press(page);

    // The message is looked at in the queue and never delivered, so the test sees what the page
    // posted, not the main window's reaction.
    ASSERT_EQ(owner.loop.PostedCount(), 1u);
    const auto& [target, message] = owner.loop.Posted().front();
    // The queue holds the target weakly, so it must be locked before it can be compared.
    const auto anchor = target.lock();
    ASSERT_TRUE(anchor);
    EXPECT_EQ(*anchor, &owner.mainWindow);
    EXPECT_EQ(message.message, ui::WM_COMMAND);
    EXPECT_EQ(message.wParam, GetParam().command);
    EXPECT_EQ(message.lParam, 0);
    EXPECT_TRUE(page.Exists());
    EXPECT_TRUE(page.IsWindowVisible());
    EXPECT_EQ(owner.loop.NestedLoopCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Keys, PageKeyTest, testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
