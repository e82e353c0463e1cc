#include <functional>

#include "automation/HandheldText.h"
#include "powerpoint/PageFixture.h"
#include "resources/ResourceIds.h"

using namespace resources;

namespace {

constexpr std::size_t kPollCalls = 6;
constexpr std::size_t kTitleCalls = 10;

// A failure at any call of the poll: the poll counts as unchanged, and the
// next one finds the change.
class PollFailureTest : public PageFixture, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(PollFailureTest, CountsAsNoChange) {
    StartShow(fixtures::NumberedSlides(12));
    Show()->OnKey(ui::VK_RIGHT);
    journal->FailCall(GetParam());
    page.RefreshStatus();
    EXPECT_EQ(journal->Calls().size(), GetParam()) << "the poll went on after the failure";
    EXPECT_TRUE(owner.frames.empty());
    EXPECT_EQ(StatusLine(), "Slide 1/12 - Slide 1");
    EXPECT_TRUE(owner.host.messageBoxes.empty());

    page.RefreshStatus();
    EXPECT_EQ(StatusTextsSent(), std::vector<std::string>{"Slide 2/12 - Slide 2"});
    EXPECT_EQ(NotesSent(), std::vector<std::string>{""}) << "the slide changed";
}

std::string CallName(const ::testing::TestParamInfo<std::size_t>& info) {
    return "Call" + std::to_string(info.param);
}

INSTANTIATE_TEST_SUITE_P(Poll, PollFailureTest, ::testing::Range<std::size_t>(1, kPollCalls + 1),
                         CallName);

// A failure at any call of the title reader: the title is "???".
class TitleFailureTest : public PageFixture, public ::testing::WithParamInterface<std::size_t> {};

TEST_P(TitleFailureTest, ReadsAsQuestionMarks) {
    StartShow(fixtures::NumberedSlides(12));
    Show()->OnKey(ui::VK_RIGHT);
    journal->FailCall(kPollCalls + GetParam());
    page.RefreshStatus();
    EXPECT_EQ(journal->Calls().size(), kPollCalls + GetParam());
    EXPECT_EQ(StatusTextsSent(), std::vector<std::string>{"Slide 2/12 - ???"});
    EXPECT_TRUE(owner.host.messageBoxes.empty());
}

INSTANTIATE_TEST_SUITE_P(Title, TitleFailureTest, ::testing::Range<std::size_t>(1, kTitleCalls + 1),
                         CallName);

// A failure at any call of the notes reader: the text gathered before it,
// without the line feeds that a complete read would have put in.
TEST_F(PageFixture, NotesFailureSendsWhatWasGathered) {
    std::vector<fixtures::SlideSpec> slides = fixtures::NumberedSlides(2);
    slides[0].notes = {"Intro\r", "Caf\xC3\xA9", "Outro"};
    StartShow(slides);

    Bytes("T");
    const std::vector<CallJournal::Call> clean = journal->Calls();
    ASSERT_EQ(NotesSent(), std::vector<std::string>{"Intro\nCaf\xE9Outro"});

    for (std::size_t k = 1; k <= clean.size(); ++k) {
        std::string gathered;
        for (std::size_t i = 0; i + 1 < k; ++i) {
            if (clean[i].dispid == 0 && clean[i].kind == automation::CallKind::PropertyGet) {
                gathered += automation::ToHandheldText(clean[i].result.AsText());
            }
        }
        ClearRecords();
        journal->FailCall(k);
        Bytes("T");
        EXPECT_EQ(journal->Calls().size(), k) << "failure at call " << k;
        const std::vector<std::string> expected =
            gathered.empty() ? std::vector<std::string>{} : std::vector<std::string>{gathered};
        EXPECT_EQ(NotesSent(), expected) << "failure at call " << k;
    }
    EXPECT_TRUE(owner.host.messageBoxes.empty());
}

// A failure in an action: the action stops at the failing call, the
// failure's own text is shown, and the page goes on.
struct ActionCase {
    const char* name;
    bool showRunning;                           // at slide 2 of 12; else Ready
    std::function<void(CPowerPointPage&)> act;  // what the user or the handheld does
    std::vector<std::size_t> chainCalls;        // numbers of the action's own calls
};

struct ActionFailure {
    const ActionCase* action;
    std::size_t call;
};

void PrintTo(const ActionFailure& c, std::ostream* os) {
    *os << c.action->name << " " << c.call;
}

class ActionFailureTest : public PageFixture, public ::testing::WithParamInterface<ActionFailure> {
public:
    void Act() { GetParam().action->act(page); }
};

std::function<void(CPowerPointPage&)> Byte(char code) {
    return [code](CPowerPointPage& page) { page.OnLinkByte(static_cast<std::uint8_t>(code)); };
}

std::function<void(CPowerPointPage&)> Button(int id) {
    return [id](CPowerPointPage& page) { page.Item<ui::Button>(id)->Click(); };
}

const std::vector<std::size_t> kShowCommandChain = {1, 2, 3, 4, 5};

const ActionCase kActions[] = {
    {"Start", false, Byte('S'), {1, 2, 3, 4, 5, 6, 7, 8}},
    {"StartButton", false, Button(IDC_START), {1, 2, 3, 4, 5, 6, 7, 8}},
    {"First", true, Byte('F'), kShowCommandChain},
    {"Previous", true, Byte('P'), kShowCommandChain},
    {"Next", true, Byte('N'), kShowCommandChain},
    {"NextButton", true, Button(IDC_NEXT), kShowCommandChain},
    {"Last", true, Byte('L'), kShowCommandChain},
    {"Pause", true, Byte('W'), kShowCommandChain},
    {"Restart", true, Byte('R'), {1, 2, 3, 4, 5, 6}},
    {"Close", true, Byte('E'), kShowCommandChain},
    // Exit's chain, the poll (calls 6 and 7, whose failures the poll keeps),
    // then Quit.
    {"CloseTarget", true, [](CPowerPointPage& page) { page.CloseTarget(); }, {1, 2, 3, 4, 5, 8}},
};

std::vector<ActionFailure> ActionFailures() {
    std::vector<ActionFailure> failures;
    for (const ActionCase& action : kActions) {
        for (std::size_t call : action.chainCalls) {
            failures.push_back({&action, call});
        }
    }
    return failures;
}

TEST_P(ActionFailureTest, StopsShowsTheFailureAndGoesOn) {
    const ActionCase& action = *GetParam().action;
    const std::size_t call = GetParam().call;
    if (action.showRunning) {
        StartShow(fixtures::NumberedSlides(12));
        Bytes("N");
    } else {
        OpenFile(Presentation(fixtures::NumberedSlides(12)));
    }
    ClearRecords();
    journal->FailCall(call);
    Act();
    EXPECT_EQ(owner.host.messageBoxes, std::vector<std::string>{CallJournal::kInjectedFailure});
    EXPECT_EQ(journal->Calls().size(), call) << "the action went on after the failure";

    owner.host.messageBoxes.clear();
    if (action.name == std::string("CloseTarget")) {
        EXPECT_FALSE(page.HasPowerPoint());
        EXPECT_EQ(page.GetStatusText(), "No connection");
        return;
    }
    // The next poll shows the application's actual state, and the same
    // action now goes through.
    page.RefreshStatus();
    Act();
    EXPECT_TRUE(owner.host.messageBoxes.empty());
    // The status line says what the handheld was told (and names the
    // presentation once it is ready).
    EXPECT_EQ(StatusLine().substr(0, page.GetStatusText().size()), page.GetStatusText());
}

INSTANTIATE_TEST_SUITE_P(Chain, ActionFailureTest, ::testing::ValuesIn(ActionFailures()),
                         [](const auto& info) {
                             return std::string(info.param.action->name) + "_" +
                                    std::to_string(info.param.call);
                         });

}  // namespace
