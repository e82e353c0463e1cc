/*
 * Checks the exact sequence of automation calls that the page makes for an operation. The expected
 * lists are put together with Join from shared pieces: kView reaches the view of the running show,
 * kPoll reads its position and state, and kTitle reads the title text of the slide. Each test
 * first brings the page to a known state and clears the records, so the journal holds only the
 * calls of the operation itself. An added, dropped or reordered call makes the comparison fail.
 */
#include "powerpoint/PageFixture.h"
#include "resources/ResourceIds.h"

using namespace resources;

namespace {

// Each operation's calls on the application, by object, DISPID, kind and
// arguments. Objects are named by the calls that reached them from the
// application ("app.2006.0" is Item(1) of SlideShowWindows).
const std::vector<std::string> kView = {
    "app:2006 get",          // SlideShowWindows
    "app.2006:11 get",       // Count
    "app.2006:0 method(1)",  // Item(1)
    "app.2006.0:2003 get",   // View
};
// These paths start from the object that kView ends on, so a poll follows a kView in every list.
const std::vector<std::string> kPoll = {
    "app.2006.0.2003:2027 get",  // CurrentShowPosition
    "app.2006.0.2003:2006 get",  // State
};
// Each line's object is the result of the line before, so every path is one DISPID longer.
const std::vector<std::string> kTitle = {
    "app.2006.0.2003:2004 get",                       // Slide
    "app.2006.0.2003.2004:2003 get",                  // Shapes
    "app.2006.0.2003.2004.2003:2006 get",             // Title
    "app.2006.0.2003.2004.2003.2006:121 get",         // TextFrame
    "app.2006.0.2003.2004.2003.2006.121:2004 get",    // TextRange
    "app.2006.0.2003.2004.2003.2006.121.2004:0 get",  // Text
};

// Keeps order and repeats: one operation may contain kView three times.
std::vector<std::string> Join(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> all;
    for (const auto& part : parts) {
        all.insert(all.end(), part.begin(), part.end());
    }
    return all;
}

struct CallsCase {
    const char* name;
    const char* codes;  // handheld bytes, at slide 2 of 3 of a running show
    std::vector<std::string> calls;
};

// GoogleTest finds this by the parameter's type and prints the name when a case fails.
void PrintTo(const CallsCase& c, std::ostream* os) {
    *os << c.name;
}

// A move reaches the view, sends one command, polls, then reaches the view again for the title.
// Pause polls but reads no title. Close ends with a count of the show windows, and Start during a
// show stops after that count.
const CallsCase kCallsCases[] = {
    {"IdlePoll", "", Join({kView, kPoll})},
    {"First", "F", Join({kView, {"app.2006.0.2003:2017 method"}, kView, kPoll, kView, kTitle})},
    {"Previous", "P", Join({kView, {"app.2006.0.2003:2020 method"}, kView, kPoll, kView, kTitle})},
    {"Next", "N", Join({kView, {"app.2006.0.2003:2019 method"}, kView, kPoll, kView, kTitle})},
    {"Last", "L", Join({kView, {"app.2006.0.2003:2018 method"}, kView, kPoll, kView, kTitle})},
    {"Pause", "W", Join({kView, {"app.2006.0.2003:2006 put(3)"}, kView, kPoll})},
    {"Close", "E",
     Join({kView, {"app.2006.0.2003:2025 method"}, {"app:2006 get", "app.2006:11 get"}})},
    {"StartDuringShow", "S", {"app:2006 get", "app.2006:11 get"}},
    {"Other", "Q", {}},
};

class CallsTest : public PageFixture, public ::testing::WithParamInterface<CallsCase> {};

// The N moves to slide 2 of 3, so that First, Previous, Next and Last each have a slide to go to.
TEST_P(CallsTest, MadeByDispid) {
    StartShow(fixtures::NumberedSlides(3));
    Bytes("N");
    ClearRecords();
    // An empty string sends no byte, so the poll is asked for directly.
    if (std::string(GetParam().codes).empty()) {
        page.RefreshStatus();
    }
    Bytes(GetParam().codes);
    EXPECT_EQ(journal->Described(), GetParam().calls);
}

INSTANTIATE_TEST_SUITE_P(Operation, CallsTest, ::testing::ValuesIn(kCallsCases),
                         [](const auto& info) { return std::string(info.param.name); });

// N and W leave the show paused on slide 2 before the records are cleared. R then puts the state
// on the view and calls the method on its window, both found by a single kView.
TEST_F(PageFixture, RestartSetsRunningThenActivatesTheWindow) {
    StartShow(fixtures::NumberedSlides(3));
    Bytes("NW");
    ClearRecords();
    Bytes("R");
    EXPECT_EQ(journal->Described(), Join({kView,
                                          {"app.2006.0.2003:2006 put(1)", "app.2006.0:2012 method"},
                                          kView,
                                          kPoll,
                                          kView,
                                          kTitle}));
}

// The windows are counted first, and only without a show is the file opened. The slide count is
// read before the show runs, and the poll comes last. The path appears in quotes because the
// journal quotes text.
TEST_F(PageFixture, StartOpensReadOnlyWithoutWindowAndRunsTheShow) {
    const std::string path = Presentation(fixtures::NumberedSlides(3));
    OpenFile(path);
    ClearRecords();
    Bytes("S");
    const std::vector<std::string> start = {
        "app:2006 get",                                     // SlideShowWindows
        "app.2006:11 get",                                  // Count
        "app:2001 get",                                     // Presentations
        "app.2001:2004 method(\"" + path + "\", 1, 0, 0)",  // Open
        "app.2001.2004:2011 get",                           // Slides
        "app.2001.2004.2011:11 get",                        // Count
        "app.2001.2004:2015 get",                           // SlideShowSettings
        "app.2001.2004.2015:2008 method",                   // Run
    };
    EXPECT_EQ(journal->Described(), Join({start, kView, kPoll, kView, kTitle}));
}

// After the exit the windows are counted once more and the application is told to quit; no kPoll
// follows.
TEST_F(PageFixture, CloseTargetExitsThePollsAndQuits) {
    StartShow(fixtures::NumberedSlides(3));
    page.CloseTarget();
    EXPECT_EQ(journal->Described(), Join({kView,
                                          {"app.2006.0.2003:2025 method", "app:2006 get",
                                           "app.2006:11 get", "app:2021 method"}}));
}

TEST_F(PageFixture, NotesReadEveryShapeWithATextFrame) {
    std::vector<fixtures::SlideSpec> slides = fixtures::NumberedSlides(2);
    slides[0].notes = {"A", "B"};
    StartShow(slides);
    Bytes("T");
    const std::vector<std::string> calls = journal->Described();
    const std::vector<std::string> head = Join({kView,
                                                {
                                                    "app.2006.0.2003:2004 get",       // Slide
                                                    "app.2006.0.2003.2004:2022 get",  // NotesPage
                                                    "app.2006.0.2003.2004.2022:2003 get",  // Shapes
                                                }});
    // Stops here if there are too few calls, as the range below would run past the end.
    ASSERT_GE(calls.size(), head.size());
    EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + head.size()), head);

    // Then per shape i: Count, Item(i), HasTextFrame and, for a text frame,
    // TextFrame, TextRange, Text; and a last Count.
    const std::string shapes = "app.2006.0.2003.2004.2022.2003";
    std::size_t at = head.size();
    int texts = 0;
    // Shapes are numbered from 1. The loop ends at a Count that is the last call recorded; the
    // ASSERT stops it if the calls run out earlier.
    for (int i = 1;; ++i) {
        ASSERT_LT(at, calls.size());
        EXPECT_EQ(calls[at++], shapes + ":2 get");
        if (at == calls.size()) {
            break;
        }
        EXPECT_EQ(calls[at++], shapes + ":0 method(" + std::to_string(i) + ")");
        EXPECT_EQ(calls[at++], shapes + ".0:2014 get");
        // Described() gives one line per call, so the index fits both lists. As at has already
        // moved on, at - 1 is the HasTextFrame call just checked, and its result tells whether
        // three more calls follow.
        const auto& hasText = journal->Calls()[at - 1].result;
        if (hasText.AsInt() != 0) {
            EXPECT_EQ(calls[at++], shapes + ".0:121 get");
            EXPECT_EQ(calls[at++], shapes + ".0.121:2004 get");
            EXPECT_EQ(calls[at++], shapes + ".0.121.2004:0 get");
            ++texts;
        }
    }
    // A lower limit, because the notes page may have other text frames besides the two filled
    // here.
    EXPECT_GE(texts, 2);
    EXPECT_EQ(NotesSent().back(), "AB");
}

}  // namespace
