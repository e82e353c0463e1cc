#include <array>
#include <functional>
#include <set>

#include "powerpoint/PageFixture.h"
#include "resources/ResourceIds.h"

using namespace resources;

namespace {

// The page's buttons besides Key Map.
constexpr std::array<int, 9> kButtons = {IDC_OPENFILE, IDC_START, IDC_PAUSE, IDC_RESTART, IDC_FIRST,
                                         IDC_PREVIOUS, IDC_NEXT,  IDC_LAST,  IDC_CLOSE};

// One row of expectations for the state after the last byte; the states passed on the way are not
// compared. A visible button missing from enabled must be disabled: in the Ended row Start is
// shown but cannot be clicked.
struct StatusCase {
    const char* name;
    const char* codes;  // handheld bytes after Open File on twelve slides
    const char* text;
    std::uint32_t word;
    int shown;              // which of Start, Pause and Restart is visible
    std::set<int> enabled;  // the buttons (of the visible ones) that are enabled
};

// Every row starts from a freshly opened file, so the codes must hold the whole path. "SNN-"
// starts at slide 1, goes on to 2 and 3, and steps back to 2. "SLN" jumps to slide 12 and steps
// past it, which ends the show while the text still says 12/12; one more P returns to slide 12
// itself, not to slide 11.
const StatusCase kStatusCases[] = {
    {"Ready", "", "Ready", 0x003, IDC_START, {IDC_OPENFILE, IDC_START}},
    {"FirstSlide",
     "S",
     "Slide 1/12 - Slide 1",
     0x0CC,
     IDC_PAUSE,
     {IDC_PAUSE, IDC_CLOSE, IDC_NEXT, IDC_LAST}},
    {"SecondSlide",
     "SN",
     "Slide 2/12 - Slide 2",
     0x1EC,
     IDC_PAUSE,
     {IDC_PAUSE, IDC_CLOSE, IDC_NEXT, IDC_LAST, IDC_FIRST, IDC_PREVIOUS}},
    {"PlusIsNext",
     "S+",
     "Slide 2/12 - Slide 2",
     0x1EC,
     IDC_PAUSE,
     {IDC_PAUSE, IDC_CLOSE, IDC_NEXT, IDC_LAST, IDC_FIRST, IDC_PREVIOUS}},
    {"MinusIsPrevious",
     "SNN-",
     "Slide 2/12 - Slide 2",
     0x1EC,
     IDC_PAUSE,
     {IDC_PAUSE, IDC_CLOSE, IDC_NEXT, IDC_LAST, IDC_FIRST, IDC_PREVIOUS}},
    {"BackToFirst",
     "SNP",
     "Slide 1/12 - Slide 1",
     0x0CC,
     IDC_PAUSE,
     {IDC_PAUSE, IDC_CLOSE, IDC_NEXT, IDC_LAST}},
    {"Last",
     "SL",
     "Slide 12/12 - Slide 12",
     0x1EC,
     IDC_PAUSE,
     {IDC_PAUSE, IDC_CLOSE, IDC_NEXT, IDC_LAST, IDC_FIRST, IDC_PREVIOUS}},
    {"FirstAfterLast",
     "SLF",
     "Slide 1/12 - Slide 1",
     0x0CC,
     IDC_PAUSE,
     {IDC_PAUSE, IDC_CLOSE, IDC_NEXT, IDC_LAST}},
    {"PauseOnFirst",
     "SW",
     "Slide 1/12 - Pause",
     0x0D4,
     IDC_RESTART,
     {IDC_RESTART, IDC_CLOSE, IDC_NEXT, IDC_LAST}},
    {"PauseAtThird",
     "SNNW",
     "Slide 3/12 - Pause",
     0x1F4,
     IDC_RESTART,
     {IDC_RESTART, IDC_CLOSE, IDC_NEXT, IDC_LAST, IDC_FIRST, IDC_PREVIOUS}},
    {"RestartAtThird",
     "SNNWR",
     "Slide 3/12 - Slide 3",
     0x1EC,
     IDC_PAUSE,
     {IDC_PAUSE, IDC_CLOSE, IDC_NEXT, IDC_LAST, IDC_FIRST, IDC_PREVIOUS}},
    {"Ended", "SLN", "Slide 12/12 - Ended", 0x124, IDC_START, {IDC_CLOSE, IDC_FIRST, IDC_PREVIOUS}},
    {"PreviousAfterEnd",
     "SLNP",
     "Slide 12/12 - Slide 12",
     0x1EC,
     IDC_PAUSE,
     {IDC_PAUSE, IDC_CLOSE, IDC_NEXT, IDC_LAST, IDC_FIRST, IDC_PREVIOUS}},
    {"Closed", "SNE", "Ready", 0x003, IDC_START, {IDC_OPENFILE, IDC_START}},
    {"StartAgainAfterClose",
     "SNES",
     "Slide 1/12 - Slide 1",
     0x0CC,
     IDC_PAUSE,
     {IDC_PAUSE, IDC_CLOSE, IDC_NEXT, IDC_LAST}},
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// StatusCase. Without it a failure would print the raw bytes of the struct.
void PrintTo(const StatusCase& c, std::ostream* os) {
    *os << c.name;
}

// PageFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class StatusTest : public PageFixture, public ::testing::WithParamInterface<StatusCase> {};

TEST_P(StatusTest, TextWordAndButtons) {
    const StatusCase& c = GetParam();
    OpenFile(Presentation(fixtures::NumberedSlides(12)));
    Bytes(c.codes);

    EXPECT_EQ(page.GetStatusText(), c.text);
    EXPECT_EQ(page.GetStatusWord(), c.word);
    // The page names the presentation that is ready.
    EXPECT_EQ(StatusLine(), c.text == std::string("Ready") ? "Ready - deck1.pptx" : c.text);
    ASSERT_FALSE(StatusTextsSent().empty());
    EXPECT_EQ(StatusTextsSent().back(), c.text) << "the handheld was told something else";
    EXPECT_EQ(StatusWordsSent().back(), c.word);
    for (int id : {IDC_START, IDC_PAUSE, IDC_RESTART}) {
        EXPECT_EQ(page.GetDlgItem(id)->IsWindowVisible(), id == c.shown) << "button " << id;
    }
    for (int id : kButtons) {
        if (page.GetDlgItem(id)->IsWindowVisible()) {
            EXPECT_EQ(page.GetDlgItem(id)->IsWindowEnabled(), c.enabled.count(id) == 1)
                << "button " << id;
        }
    }
}

// The name becomes the last part of the test name, as in Show/StatusTest.TextWordAndButtons/Ended,
// so it must be unique in the table and made of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Show, StatusTest, ::testing::ValuesIn(kStatusCases),
                         [](const auto& info) { return std::string(info.param.name); });

class PageStatusTest : public PageFixture {};

TEST_F(PageStatusTest, NewPageShowsNoConnectionWithOnlyKeyMapUsable) {
    // No poll has run yet, so this is the state that creation alone leaves behind.
    EXPECT_EQ(StatusLine(), "No connection");
    EXPECT_TRUE(page.GetDlgItem(IDC_KEYMAP)->IsWindowEnabled());
    EXPECT_TRUE(page.GetDlgItem(IDC_START)->IsWindowVisible());
    EXPECT_FALSE(page.GetDlgItem(IDC_PAUSE)->IsWindowVisible());
    EXPECT_FALSE(page.GetDlgItem(IDC_RESTART)->IsWindowVisible());
    for (int id : kButtons) {
        if (page.GetDlgItem(id)->IsWindowVisible()) {
            EXPECT_FALSE(page.GetDlgItem(id)->IsWindowEnabled()) << "button " << id;
        }
    }
}

TEST_F(PageStatusTest, FirstPollWithoutPowerPointSaysNoPresentation) {
    page.RefreshStatus();
    // Comparing the whole vector also proves that exactly one text was sent, not just that the
    // last one is right.
    EXPECT_EQ(StatusTextsSent(), std::vector<std::string>{"No presentation"});
    EXPECT_EQ(StatusWordsSent(), std::vector<std::uint32_t>{0x001});
    EXPECT_TRUE(page.GetDlgItem(IDC_OPENFILE)->IsWindowEnabled());
    EXPECT_FALSE(page.GetDlgItem(IDC_START)->IsWindowEnabled());
    EXPECT_TRUE(journal->Calls().empty());
}

// Paused, black and white screen all read as Pause; the presenter turns the
// screen black or white with B and W in the show window.
TEST_F(PageStatusTest, PausedBlackAndWhiteAllReadPause) {
    StartShow(fixtures::NumberedSlides(12));
    const struct {
        const char* name;
        std::function<void(slideshow::SlideShow&)> set;
    } states[] = {
        {"paused", [](slideshow::SlideShow& show) { show.SetState(2); }},
        {"black", [](slideshow::SlideShow& show) { show.OnKey('B'); }},
        {"white", [](slideshow::SlideShow& show) { show.OnKey('W'); }},
    };
    for (const auto& state : states) {
        // Each round goes back to the running state and checks it first, so a Pause read below
        // comes from this round's change and is not left over from the round before.
        Show()->SetState(1);
        page.RefreshStatus();
        ASSERT_EQ(page.GetStatusText(), "Slide 1/12 - Slide 1") << state.name;
        state.set(*Show());
        page.RefreshStatus();
        EXPECT_EQ(page.GetStatusText(), "Slide 1/12 - Pause") << state.name;
        EXPECT_EQ(page.GetStatusWord(), 0x0D4u) << state.name;
        EXPECT_TRUE(page.GetDlgItem(IDC_RESTART)->IsWindowVisible()) << state.name;
    }
}

struct TitleCase {
    const char* name;
    std::optional<std::string> title;  // of slide 4
    const char* status;
};

// The titles are UTF-8 and the expected texts are single-byte. In the last row C3 A9 becomes E9
// and E2 82 AC becomes 80, as in Windows-1252, while E2 98 83 has no code there and becomes a
// question mark. Both the vertical tab and the carriage return come out as a newline.
const TitleCase kTitleCases[] = {
    {"NoTitle", std::nullopt, "Slide 4/12 - ???"},
    {"LineBreak", "Agenda\vfor today", "Slide 4/12 - Agenda\nfor today"},
    {"TwoParagraphs", "Agenda\rToday", "Slide 4/12 - Agenda\nToday"},
    {"OutsideCodePage", "Caf\xC3\xA9 \xE2\x98\x83 \xE2\x82\xAC", "Slide 4/12 - Caf\xE9 ? \x80"},
};

void PrintTo(const TitleCase& c, std::ostream* os) {
    *os << c.name;
}

class TitleTest : public PageFixture, public ::testing::WithParamInterface<TitleCase> {};

TEST_P(TitleTest, ReachesStatusLineAndHandheld) {
    std::vector<fixtures::SlideSpec> slides = fixtures::NumberedSlides(12);
    // Index 3 is slide 4, which the three N bytes below reach from slide 1.
    slides[3].title = GetParam().title;
    StartShow(slides);
    Bytes("NNN");
    EXPECT_EQ(StatusTextsSent().back(), GetParam().status);
    EXPECT_EQ(StatusLine(), GetParam().status);
}

INSTANTIATE_TEST_SUITE_P(Slide4, TitleTest, ::testing::ValuesIn(kTitleCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The poll runs twenty times a second: it reads the view and nothing more
// unless the state key or the position changed.
TEST_F(PageStatusTest, IdlePollMakesSixCallsAndReadsTheTitleOnlyOnChange) {
    StartShow(fixtures::NumberedSlides(12));
    const std::size_t kPoll = 6;
    const std::size_t kTitle = 10;

    page.RefreshStatus();
    EXPECT_EQ(journal->Calls().size(), kPoll) << "idle poll";
    EXPECT_TRUE(owner.frames.empty());

    struct Step {
        const char* what;
        std::function<void()> presenter;
        std::size_t calls;
    };
    // The steps build on each other, so their order matters. Moving to slide 2 costs 6 + 10 = 16
    // calls because the new title is read. Going black changes the text to Pause, which needs no
    // title, so 6 calls are enough. Running again costs 16, although the slide is the same as
    // before.
    const Step steps[] = {
        {"next slide", [&] { Show()->OnKey(ui::VK_RIGHT); }, kPoll + kTitle},
        {"unchanged", [] {}, kPoll},
        {"black screen", [&] { Show()->OnKey('B'); }, kPoll},
        {"running again", [&] { Show()->OnKey('B'); }, kPoll + kTitle},
        {"unchanged again", [] {}, kPoll},
    };
    for (const Step& step : steps) {
        step.presenter();
        // Cleared after the presenter has acted, so that the count covers the poll alone.
        journal->Clear();
        page.RefreshStatus();
        EXPECT_EQ(journal->Calls().size(), step.calls) << step.what;
    }
}

TEST_F(PageStatusTest, UnchangedPollSendsNothing) {
    // StartShow drops the frames that announced slide 1, so anything found below was sent by the
    // repeated polls.
    StartShow(fixtures::NumberedSlides(3));
    for (int i = 0; i < 3; ++i) {
        page.RefreshStatus();
    }
    EXPECT_TRUE(owner.frames.empty());
}

}  // namespace
