#include <gtest/gtest.h>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "slideshow/SlideShowTestBase.h"
#include "targets/slideshow/SlideShow.h"

namespace {

using automation::AutomationError;
using automation::CallKind;
using fixtures::SlideSpec;
using slideshow::ObjectType;
using slideshow::SlideShow;
using Shade = ui::Screen::Shade;

// Turns a thrown AutomationError into its description. A call that succeeds gives "(no failure)",
// which contains none of the fragments the tests look for, so an unexpected success fails the
// check. Other exception types are not caught and reach the test framework.
std::string FailureOf(const std::function<void()>& call) {
    try {
        call();
    } catch (const AutomationError& e) {
        return e.Description();
    }
    return "(no failure)";
}

class SlideShowProgramTest : public SlideShowTestBase {};

TEST_F(SlideShowProgramTest, CreatedByProgIdOrClassIdAndSharedWhileItRuns) {
    ASSERT_NE(registry.Create("PowerPoint.Application"), nullptr);
    const DispatchRef byClass = registry.Create(slideshow::SlideShowProgram::kClassId);
    ASSERT_NE(byClass, nullptr);
    EXPECT_EQ(program.Starts(), 1) << "a second creation attaches to the running program";

    StartShow(fixtures::NumberedSlides(2));
    // The count is read through the reference created by class id, so it shows that both creations
    // reach the same running program and its one show.
    EXPECT_EQ(Get(GetRef(byClass, kSlideShowWindows), kCount).AsInt(), 1);

    Call(byClass, kQuit);
    EXPECT_FALSE(program.IsRunning());
    // The spelling differs from the first creation in one letter's case, and both must be found.
    // After Quit the program starts afresh: Starts goes from 1 to 2 and the earlier show is gone.
    const DispatchRef fresh = registry.Create("Powerpoint.Application");
    EXPECT_EQ(program.Starts(), 2);
    EXPECT_EQ(Get(GetRef(fresh, kSlideShowWindows), kCount).AsInt(), 0);

    // The program started just above has not quit, yet a refusal still makes creation return null.
    // Creation reports this by the null reference and not by an exception.
    program.RefuseToStart(true);
    EXPECT_EQ(registry.Create("Powerpoint.Application"), nullptr);
}

TEST_F(SlideShowProgramTest, TheStartChainAnswersAsThePageReliesOn) {
    std::vector<SlideSpec> slides = fixtures::NumberedSlides(3);
    // The vertical tab is a line break inside the title. Automation must hand it back unchanged;
    // only the show window turns it into a newline.
    slides[0].title = "Agenda\vfor today";
    slides[0].notes = {"first part, ", "second part"};
    EXPECT_EQ(WindowCount(), 0);

    const DispatchRef presentation = Open(WriteDeck(slides));
    EXPECT_EQ(Get(GetRef(presentation, kSlides), kCount).AsInt(), 3);
    const Variant window = Call(GetRef(presentation, kSlideShowSettings), kRun);
    // Run answers with the show window itself, so both the variant's kind and the pointer in it
    // are checked.
    ASSERT_TRUE(window.IsDispatch());
    ASSERT_NE(window.AsDispatch(), nullptr);
    EXPECT_EQ(WindowCount(), 1);

    const DispatchRef view = View();
    EXPECT_EQ(Get(view, kPosition).AsInt(), 1);
    EXPECT_EQ(Get(view, kState).AsInt(), SlideShow::Running);
    EXPECT_EQ(SlideTitle(view), "Agenda\vfor today");

    // The notes chain: slide image without a text frame, then the two notes.
    const DispatchRef notesShapes = GetRef(GetRef(GetRef(view, kSlide), kNotesPage), kShapes);
    ASSERT_EQ(Get(notesShapes, kShapesCount).AsInt(), 3);
    std::vector<int> hasText;
    std::string notes;
    for (int i = 1; i <= 3; ++i) {
        const DispatchRef shape = Call(notesShapes, kItem, {Variant(i)}).AsDispatch();
        // Automation's true is -1, not 1, so the flags are kept as numbers and compared as {0, -1,
        // -1}.
        hasText.push_back(Get(shape, kHasTextFrame).AsInt());
        // Only shapes that report a text frame are asked for one, since asking the slide image
        // fails with an error. The texts are joined without a separator, so the space in "first
        // part, " has to survive.
        if (hasText.back() != 0) {
            notes += Get(GetRef(GetRef(shape, kTextFrame), kTextRange), kText).AsText();
        }
    }
    EXPECT_EQ(hasText, (std::vector<int>{0, -1, -1}));
    EXPECT_EQ(notes, "first part, second part");

    const DispatchRef showWindow =
        Call(GetRef(Application(), kSlideShowWindows), kItem, {1}).AsDispatch();
    // Compared with the count before the call, so the test does not depend on how often starting
    // the show already activated the window.
    const int before = program.Shows().at(0)->Activations();
    Call(showWindow, kActivate);
    EXPECT_EQ(program.Shows().at(0)->Activations(), before + 1);
}

TEST_F(SlideShowProgramTest, OpenDocumentPresentationsRunToo) {
    std::vector<SlideSpec> slides = fixtures::NumberedSlides(2);
    // The carriage return separates two paragraphs of one title and must come back unchanged from
    // the .odp file too.
    slides[1].title = "Second\rin two paragraphs";
    const DispatchRef view = StartShow(slides, "deck.odp");
    Call(view, kNext);
    EXPECT_EQ(SlideTitle(view), "Second\rin two paragraphs");
}

TEST_F(SlideShowProgramTest, SlidesWithoutTitleOrNotesPage) {
    // The first slide has no title but has notes; the second has a title but no notes page. Each
    // gap gets its own kind of answer below.
    std::vector<SlideSpec> slides = {
        {std::nullopt, "body only", {"notes"}, true},
        {"no notes page", "", {}, false},
    };
    const DispatchRef view = StartShow(slides);
    // Reading a missing title is an error, and its description names the property that could not
    // be read.
    const std::string noTitle = FailureOf([&] { SlideTitle(view); });
    EXPECT_NE(noTitle.find("Shapes.Title"), std::string::npos) << noTitle;

    Call(view, kNext);
    // A missing notes page is not an error: the variant is of the dispatch kind but holds null. A
    // caller has to test the pointer before going on to its shapes.
    const Variant notesPage = Get(GetRef(view, kSlide), kNotesPage);
    EXPECT_TRUE(notesPage.IsDispatch());
    EXPECT_EQ(notesPage.AsDispatch(), nullptr);
}

// Each wrong call names what was wrong; the program goes on answering.
TEST_F(SlideShowProgramTest, WrongCallsFailWithADescription) {
    const DispatchRef view = StartShow(fixtures::NumberedSlides(2));
    const DispatchRef app = Application();
    const DispatchRef windows = GetRef(app, kSlideShowWindows);
    const DispatchRef window = Call(windows, kItem, {1}).AsDispatch();
    const DispatchRef slide = GetRef(view, kSlide);
    const DispatchRef shapes = GetRef(slide, kShapes);
    const DispatchRef notes = GetRef(GetRef(slide, kNotesPage), kShapes);
    const DispatchRef slideImage = Call(notes, kItem, {1}).AsDispatch();
    const DispatchRef title = GetRef(shapes, kTitle);
    const DispatchRef frame = GetRef(title, kTextFrame);
    const DispatchRef range = GetRef(frame, kTextRange);
    const DispatchRef presentations = GetRef(app, kPresentations);
    // This second presentation is opened but not run, so the windows collection still holds one
    // window and Item 2 is out of range.
    const DispatchRef presentation = Open(WriteDeck(fixtures::NumberedSlides(1), "b.pptx"));
    const DispatchRef slidesOf = GetRef(presentation, kSlides);
    const DispatchRef settings = GetRef(presentation, kSlideShowSettings);

    struct Case {
        const char* name;
        DispatchRef object;
        int dispid;
        CallKind kind;
        std::vector<Variant> args;
        // A fragment that must occur somewhere in the description, not the whole text.
        const char* expected;
    };
    // A DISPID is valid only for its object type and its call kind. Count is 11 on Slides and the
    // windows collection but 2 on Shapes, so each number is refused on the other type. Indexes
    // start at 1, hence 0 and one past the count as the failing neighbours, and State takes 1 to
    // 5, hence 0 and 6.
    const std::vector<Case> cases = {
        {"unknown DISPID", app, 9999, CallKind::Method, {}, "Member not found"},
        {"Quit as a property", app, kQuit, CallKind::PropertyGet, {}, "Member not found"},
        {"Presentations put", app, kPresentations, CallKind::PropertyPut, {1}, "Member not found"},
        {"Open with three arguments",
         presentations,
         kOpen,
         CallKind::Method,
         {"x", 1, 0},
         "Invalid number of parameters"},
        {"Open with a number for the path",
         presentations,
         kOpen,
         CallKind::Method,
         {1, 1, 0, 0},
         "Type mismatch"},
        {"Open with a text flag",
         presentations,
         kOpen,
         CallKind::Method,
         {"x", "1", 0, 0},
         "Type mismatch"},
        {"Slides Count as 2",
         slidesOf,
         kShapesCount,
         CallKind::PropertyGet,
         {},
         "Member not found"},
        {"Run as a property", settings, kRun, CallKind::PropertyGet, {}, "Member not found"},
        {"windows Count with DISPID 2",
         windows,
         kShapesCount,
         CallKind::PropertyGet,
         {},
         "Member not found"},
        {"windows Item as a property",
         windows,
         kItem,
         CallKind::PropertyGet,
         {1},
         "Member not found"},
        {"windows Item 2 of 1", windows, kItem, CallKind::Method, {2}, "out of range"},
        {"windows Item 0", windows, kItem, CallKind::Method, {0}, "out of range"},
        {"windows Item without index",
         windows,
         kItem,
         CallKind::Method,
         {},
         "Invalid number of parameters"},
        {"window View as a method", window, kView, CallKind::Method, {}, "Member not found"},
        {"State as a method", view, kState, CallKind::Method, {}, "Member not found"},
        {"State put with a text", view, kState, CallKind::PropertyPut, {"3"}, "Type mismatch"},
        {"State put 0", view, kState, CallKind::PropertyPut, {0}, "out of range"},
        {"State put 6", view, kState, CallKind::PropertyPut, {6}, "out of range"},
        {"position put", view, kPosition, CallKind::PropertyPut, {2}, "Member not found"},
        {"Next with an argument",
         view,
         kNext,
         CallKind::Method,
         {1},
         "Invalid number of parameters"},
        {"Slide Count", slide, kCount, CallKind::PropertyGet, {}, "Member not found"},
        {"Shapes Count as 11", shapes, kCount, CallKind::PropertyGet, {}, "Member not found"},
        {"Shapes Item with a text", shapes, kItem, CallKind::Method, {"1"}, "Type mismatch"},
        {"Shapes Item 3 of 2", shapes, kItem, CallKind::Method, {3}, "out of range"},
        {"slide image TextFrame",
         slideImage,
         kTextFrame,
         CallKind::PropertyGet,
         {},
         "cannot have any text"},
        {"HasTextFrame put", title, kHasTextFrame, CallKind::PropertyPut, {0}, "Member not found"},
        {"TextRange as a method", frame, kTextRange, CallKind::Method, {}, "Member not found"},
        {"Text put", range, kText, CallKind::PropertyPut, {"new"}, "Member not found"},
    };
    for (const Case& c : cases) {
        const std::string description =
            FailureOf([&] { c.object->Invoke(c.dispid, c.kind, c.args); });
        EXPECT_NE(description.find(c.expected), std::string::npos) << c.name << ": " << description;
    }
    // The rejected puts of State and position must have left the view as it was, on slide 1 and
    // running.
    EXPECT_EQ(Get(view, kPosition).AsInt(), 1);
    EXPECT_EQ(Get(view, kState).AsInt(), SlideShow::Running);
}

// ---- The view's state machine ----

struct Step {
    const char* name;
    std::function<void(const automation::DispatchRef& view)> act;
    // The position and the fields below are what must hold after the step has acted.
    int position;
    int state;
    Shade shade;
    // What the window shows. It differs from the title automation reports once the show is on its
    // end screen.
    const char* screenTitle;
};

TEST_F(SlideShowProgramTest, ViewStatesAndPositions) {
    using V = const DispatchRef&;
    // The steps run in order on a single view, each starting where the one before ended, so adding
    // or moving a step changes what the later ones must expect. States are 1 running, 2 paused, 3
    // black, 4 white and 5 done. Next on slide 3 of 3 gives state 5 but keeps position 3; another
    // Next changes nothing, and Previous then returns to slide 3, not to slide 2.
    const std::vector<Step> steps = {
        {"Next", [](V v) { Call(v, kNext); }, 2, 1, Shade::Content, "Slide 2"},
        {"Next to the last", [](V v) { Call(v, kNext); }, 3, 1, Shade::Content, "Slide 3"},
        {"Next past the last", [](V v) { Call(v, kNext); }, 3, 5, Shade::Content,
         "End of slide show, click to exit."},
        {"Next when done", [](V v) { Call(v, kNext); }, 3, 5, Shade::Content,
         "End of slide show, click to exit."},
        {"Previous from done", [](V v) { Call(v, kPrevious); }, 3, 1, Shade::Content, "Slide 3"},
        {"Previous", [](V v) { Call(v, kPrevious); }, 2, 1, Shade::Content, "Slide 2"},
        {"Pause (black)", [](V v) { Put(v, kState, 3); }, 2, 3, Shade::Black, "Slide 2"},
        {"Restart", [](V v) { Put(v, kState, 1); }, 2, 1, Shade::Content, "Slide 2"},
        {"white", [](V v) { Put(v, kState, 4); }, 2, 4, Shade::White, "Slide 2"},
        {"paused", [](V v) { Put(v, kState, 2); }, 2, 2, Shade::Content, "Slide 2"},
        {"First", [](V v) { Call(v, kFirst); }, 1, 1, Shade::Content, "Slide 1"},
        {"Previous at the first", [](V v) { Call(v, kPrevious); }, 1, 1, Shade::Content, "Slide 1"},
        {"Last from black",
         [](V v) {
             // Blacked out first, to show that moving to a slide also brings the content back and
             // sets the state to running.
             Put(v, kState, 3);
             Call(v, kLast);
         },
         3, 1, Shade::Content, "Slide 3"},
        {"done by state", [](V v) { Put(v, kState, 5); }, 3, 5, Shade::Content,
         "End of slide show, click to exit."},
        {"First from done", [](V v) { Call(v, kFirst); }, 1, 1, Shade::Content, "Slide 1"},
    };
    const DispatchRef view = StartShow(fixtures::NumberedSlides(3));
    ASSERT_NE(Screen(), nullptr);
    EXPECT_EQ(Screen()->Title(), "Slide 1");
    EXPECT_EQ(Screen()->Body(), "Body 1");
    for (const Step& step : steps) {
        step.act(view);
        EXPECT_EQ(Get(view, kPosition).AsInt(), step.position) << step.name;
        EXPECT_EQ(Get(view, kState).AsInt(), step.state) << step.name;
        EXPECT_EQ(Screen()->GetShade(), step.shade) << step.name;
        EXPECT_EQ(Screen()->Title(), step.screenTitle) << step.name;
        // Automation keeps reporting the slide at the current position even while the window shows
        // the end text: in state 5 at position 3 it is still "Slide 3".
        EXPECT_EQ(SlideTitle(view), "Slide " + std::to_string(step.position)) << step.name;
    }
}

TEST_F(SlideShowProgramTest, ExitClosesTheWindowAndItLeavesTheCollection) {
    const DispatchRef first = StartShow(fixtures::NumberedSlides(2), "first.pptx");
    const DispatchRef second = Open(WriteDeck(fixtures::NumberedSlides(3), "second.pptx"));
    Call(GetRef(second, kSlideShowSettings), kRun);
    EXPECT_EQ(WindowCount(), 2);
    // Screen counts from 0, whereas the automation collection counts from 1.
    EXPECT_EQ(Screen(1)->GetWindowText(), "Slide Show - second.pptx");
    EXPECT_EQ(Get(GetRef(Get(View(), kSlide).AsDispatch(), kShapes), kShapesCount).AsInt(), 2)
        << "window 1 is the older show";

    // Fetched before Exit and read after it, so the screen object must outlive the closing of its
    // window.
    slideshow::SlideShowScreen* screen = Screen(0);
    Call(first, kExit);
    EXPECT_FALSE(screen->Exists());
    EXPECT_EQ(WindowCount(), 1);
    // The old view reference must fail rather than answer for the show that is still running.
    const std::string stale = FailureOf([&] { Get(first, kPosition); });
    EXPECT_NE(stale.find("ended"), std::string::npos) << stale;

    // With the first show gone, View now reaches the second one.
    Call(View(), kExit);
    EXPECT_EQ(WindowCount(), 0);
    // Equal counts mean that no window of either show was left behind.
    EXPECT_EQ(host.created, host.destroyed);
}

TEST_F(SlideShowProgramTest, RunningAgainStartsTheSameWindowOver) {
    const DispatchRef presentation = Open(WriteDeck(fixtures::NumberedSlides(3)));
    const DispatchRef settings = GetRef(presentation, kSlideShowSettings);
    Call(settings, kRun);
    // Moves to slide 3, so that position 1 after the second Run proves a restart and not merely an
    // unchanged view.
    Call(View(), kLast);
    Call(settings, kRun);
    EXPECT_EQ(WindowCount(), 1);
    EXPECT_EQ(Get(View(), kPosition).AsInt(), 1);
}

TEST_F(SlideShowProgramTest, EachOpenReadsTheFileAnew) {
    const std::string path = WriteDeck(fixtures::NumberedSlides(2));
    const DispatchRef before = Open(path);
    // Overwrites the deck at the same path. The presentation opened earlier must keep its 2
    // slides, while the next Open sees 5.
    WriteDeck(fixtures::NumberedSlides(5));
    const DispatchRef after = Open(path);
    EXPECT_EQ(Get(GetRef(before, kSlides), kCount).AsInt(), 2);
    EXPECT_EQ(Get(GetRef(after, kSlides), kCount).AsInt(), 5);
    EXPECT_EQ(program.Calls().OpenedFiles(), (std::deque<std::string>{path, path}));
}

// The page's Start opens the deck again each time: while the file stays as
// it was, it is parsed once; a change of its bytes or of its time alone
// makes the next start read it anew.
TEST_F(SlideShowProgramTest, AnUnchangedDeckIsParsedOnceOverTenStarts) {
    struct Change {
        const char* name;
        std::function<void(const std::string&)> apply;
    };
    const std::vector<Change> changes = {
        {"rewritten with more slides",
         [&](const std::string&) { WriteDeck(fixtures::NumberedSlides(7)); }},
        {"only its time moved",
         [](const std::string& path) {
             const auto file = std::filesystem::path(path);
             std::filesystem::last_write_time(
                 file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
         }},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.name);
        const std::string path = WriteDeck(fixtures::NumberedSlides(3));
        const std::size_t before = program.Calls().Parsed();
        const auto startAndExit = [&] {
            const DispatchRef presentation = Open(path);
            const int count = Get(GetRef(presentation, kSlides), kCount).AsInt();
            Call(GetRef(presentation, kSlideShowSettings), kRun);
            Call(View(), kExit);
            return count;
        };
        for (int i = 0; i < 10; ++i) {
            ASSERT_EQ(startAndExit(), 3) << "start " << i;
        }
        EXPECT_EQ(program.Calls().Parsed() - before, 1u) << "an unchanged deck parsed again";
        EXPECT_EQ(program.LivePresentations(), 0u) << "the kept reading counts as no presentation";

        change.apply(path);
        const int count = startAndExit();
        EXPECT_EQ(program.Calls().Parsed() - before, 2u) << "the changed deck was not read again";
        EXPECT_EQ(count, std::string(change.name).starts_with("rewritten") ? 7 : 3);
        startAndExit();
        EXPECT_EQ(program.Calls().Parsed() - before, 2u);
    }
}

// As the page does it for an hour: Start (open and run), a few slides,
// Close; again and again. Nothing the program keeps may grow with it.
TEST_F(SlideShowProgramTest, AThousandShowStartsKeepNoMoreThanTheLatest) {
    const std::string path = WriteDeck(fixtures::NumberedSlides(5));
    constexpr int kStarts = 1000;
    for (int i = 0; i < kStarts; ++i) {
        {
            // The inner block releases the presentation, slides and settings references before the
            // show is advanced and exited, as a caller that keeps none of them would.
            const DispatchRef presentation = Open(path);
            Get(GetRef(presentation, kSlides), kCount);
            Call(GetRef(presentation, kSlideShowSettings), kRun);
        }
        const DispatchRef view = View();
        Call(view, kNext);
        Call(view, kExit);
        // One is allowed while this round's view reference is still in scope; after the loop the
        // count must be 0.
        ASSERT_LE(program.LivePresentations(), 1u) << "closed presentations kept, at start " << i;
    }
    EXPECT_EQ(WindowCount(), 0);
    EXPECT_EQ(program.LivePresentations(), 0u);
    const auto& calls = program.Calls();
    // The log keeps a limited number of calls but counts them all: 1000 rounds of more than ten
    // calls each give a total above 10000, while the kept list stays at its limit.
    EXPECT_EQ(calls.Calls().size(), slideshow::CallLog::kKeptCalls);
    EXPECT_GT(calls.Total(), static_cast<std::size_t>(kStarts) * 10) << "every call still counts";
    // The last logged call is the Count read made by WindowCount above. Another automation call
    // placed in between would change this entry.
    EXPECT_EQ(calls.Calls().back(), (slideshow::CallLog::Call{ObjectType::SlideShowWindows, kCount,
                                                              CallKind::PropertyGet}))
        << "the latest calls are the ones kept";
    EXPECT_EQ(calls.OpenedFiles().size(), slideshow::CallLog::kKeptFiles);
}

// A read that takes long shows a popup and paints between slides; a quick
// one (the loop's clock stands still here) shows and paints nothing.
TEST_F(SlideShowProgramTest, ASlowReadShowsThatItOpensAndKeepsPainting) {
    const std::string path = WriteDeck(fixtures::NumberedSlides(5));
    const int created = host.created;
    Open(path);
    EXPECT_EQ(host.paintFlushes, 0) << "a quick read painted";
    EXPECT_EQ(host.created, created) << "a quick read showed a window";

    program.SetOpeningNoticeDelay(0);
    const int destroyed = host.destroyed;
    WriteDeck(fixtures::NumberedSlides(5));  // read again, not taken as it was read
    const DispatchRef presentation = Open(path);
    EXPECT_EQ(Get(GetRef(presentation, kSlides), kCount).AsInt(), 5);
    EXPECT_GT(host.created, created) << "no popup";
    EXPECT_EQ(host.destroyed - destroyed, host.created - created)
        << "the popup stayed after the read";
    EXPECT_GE(host.paintFlushes, 1);
}

TEST_F(SlideShowProgramTest, OpenAndRunFailuresNameTheCause) {
    const std::string missing = folder.File("gone.pptx").string();
    const std::string open = FailureOf([&] { Open(missing); });
    EXPECT_NE(open.find(missing), std::string::npos) << open;
    EXPECT_NE(open.find("does not exist"), std::string::npos) << open;

    // A deck without slides opens normally; the failure comes only at Run, which must leave no
    // window behind.
    const DispatchRef empty = Open(WriteDeck({}));
    const std::string run = FailureOf([&] { Call(GetRef(empty, kSlideShowSettings), kRun); });
    EXPECT_NE(run.find("no slides"), std::string::npos) << run;
    EXPECT_EQ(WindowCount(), 0);
}

TEST_F(SlideShowProgramTest, QuitClosesEverythingAndLaterCallsFail) {
    const DispatchRef view = StartShow(fixtures::NumberedSlides(2));
    const DispatchRef app = Application();
    slideshow::SlideShowScreen* screen = Screen();
    Call(app, kQuit);
    EXPECT_FALSE(screen->Exists());
    EXPECT_FALSE(program.IsRunning());
    // The references were obtained before Quit and are used after it; each must report that the
    // program has quit. A second Quit is an error too, not a silent success.
    for (const auto& [name, call] : std::vector<std::pair<const char*, std::function<void()>>>{
             {"application", [&] { GetRef(app, kSlideShowWindows); }},
             {"view", [&] { Get(view, kPosition); }},
             {"Quit again", [&] { Call(app, kQuit); }},
         }) {
        const std::string description = FailureOf(call);
        EXPECT_NE(description.find("has quit"), std::string::npos) << name << ": " << description;
    }
}

// ---- The presenter in the show window ----

TEST_F(SlideShowProgramTest, PresenterKeysAndClicks) {
    struct Case {
        const char* name;
        int startPosition;
        int startState;
        int key;  // 0: a click
        int position;
        int state;  // 0: the show has ended
    };
    // Each case has its own show, so the rows do not depend on one another. B and W toggle between
    // their shade and the content, yet B on white goes straight to black. On the end screen Left
    // returns to the last slide, while a click ends the show.
    const std::vector<Case> cases = {
        {"Right", 1, 1, ui::VK_RIGHT, 2, 1},
        {"Down", 1, 1, ui::VK_DOWN, 2, 1},
        {"Space", 2, 1, ui::VK_SPACE, 3, 1},
        {"Page Down", 1, 1, ui::VK_NEXT, 2, 1},
        {"click", 1, 1, 0, 2, 1},
        {"Right at the last", 3, 1, ui::VK_RIGHT, 3, 5},
        {"Left", 2, 1, ui::VK_LEFT, 1, 1},
        {"Up", 3, 1, ui::VK_UP, 2, 1},
        {"Page Up", 2, 1, ui::VK_PRIOR, 1, 1},
        {"Left at the first", 1, 1, ui::VK_LEFT, 1, 1},
        {"Left on the end screen", 3, 5, ui::VK_LEFT, 3, 1},
        {"Home", 3, 1, ui::VK_HOME, 1, 1},
        {"End", 1, 1, ui::VK_END, 3, 1},
        {"B blacks out", 2, 1, 'B', 2, 3},
        {"B again", 2, 3, 'B', 2, 1},
        {"W whites out", 2, 1, 'W', 2, 4},
        {"W again", 2, 4, 'W', 2, 1},
        {"B on white", 2, 4, 'B', 2, 3},
        {"Right from black", 2, 3, ui::VK_RIGHT, 3, 1},
        {"a key with no meaning", 2, 1, 'Q', 2, 1},
        {"Escape", 2, 1, ui::VK_ESCAPE, 0, 0},
        {"click on the end screen", 3, 5, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const DispatchRef view = StartShow(fixtures::NumberedSlides(3));
        // Position cannot be put, so the start slide is reached by Next: position 3 takes two
        // calls. The state is put afterwards, because with state 5 already set Next would have no
        // effect.
        for (int i = 1; i < c.startPosition; ++i) {
            Call(view, kNext);
        }
        Put(view, kState, c.startState);
        slideshow::SlideShowScreen* screen = Screen();
        ASSERT_NE(screen, nullptr) << c.name;
        if (c.key == 0) {
            screen->OnClick();
        } else {
            screen->OnKey(c.key);
        }
        // Once the show has ended the view answers only with errors, so the reads and the Exit
        // below are skipped.
        if (c.state == 0) {
            EXPECT_FALSE(screen->Exists()) << c.name;
            EXPECT_EQ(WindowCount(), 0) << c.name;
            continue;
        }
        EXPECT_EQ(Get(view, kPosition).AsInt(), c.position) << c.name;
        EXPECT_EQ(Get(view, kState).AsInt(), c.state) << c.name;
        // Ends this case's show, so that the next one starts with no window open and the count of
        // 0 in the ending cases holds.
        Call(view, kExit);
    }
}

TEST_F(SlideShowProgramTest, TheWindowShowsTheSlideLargeAndReadable) {
    std::vector<SlideSpec> slides = {
        {"Two\vlines", "Point one\rPoint two", {}, true},
        {std::nullopt, "Only a body", {}, true},
    };
    StartShow(slides);
    slideshow::SlideShowScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->Exists());
    EXPECT_TRUE(screen->IsWindowVisible());
    EXPECT_TRUE(screen->HasFocus());
    // In the window both the line break \v and the paragraph mark \r become a newline, unlike in
    // automation, which returns them as they are.
    EXPECT_EQ(screen->Title(), "Two\nlines");
    EXPECT_EQ(screen->Body(), "Point one\nPoint two");
    screen->OnKey(ui::VK_RIGHT);
    // A slide without a title shows an empty one and clears the previous text, whereas reading the
    // title through automation fails.
    EXPECT_EQ(screen->Title(), "");
    EXPECT_EQ(screen->Body(), "Only a body");
}

// ---- The side door: calls counted, failures injected ----

TEST_F(SlideShowProgramTest, CountsEveryCallInOrder) {
    StartShow(fixtures::NumberedSlides(2));
    // Drops the calls made while starting the show, so the counts below cover the poll alone.
    program.Calls().Clear();
    // The page's idle poll.
    const DispatchRef windows = GetRef(Application(), kSlideShowWindows);
    ASSERT_EQ(Get(windows, kCount).AsInt(), 1);
    const DispatchRef view = GetRef(Call(windows, kItem, {1}).AsDispatch(), kView);
    Get(view, kPosition);
    Get(view, kState);
    const auto& calls = program.Calls();
    EXPECT_EQ(calls.Total(), 6u) << calls.Describe();
    // In order: windows, Count, Item, View, position, state. The number 2006 occurs twice with
    // different meanings, the windows collection on the application and the state on the view, so
    // a DISPID identifies a member only together with its object type.
    EXPECT_EQ(calls.Dispids(), (std::vector<int>{2006, 11, 0, 2003, 2027, 2006}));
    EXPECT_EQ(calls.CountOf(ObjectType::Application), 1u);
    EXPECT_EQ(calls.CountOf(ObjectType::SlideShowWindows), 2u);
    EXPECT_EQ(calls.CountOf(ObjectType::SlideShowView), 2u);
    EXPECT_EQ(calls.Calls().back(),
              (slideshow::CallLog::Call{ObjectType::SlideShowView, 2006, CallKind::PropertyGet}));
    EXPECT_EQ(calls.Describe().substr(0, 24), "Application 2006 get, Sl");
}

TEST_F(SlideShowProgramTest, AFailureInjectedAtEachCallOfTheTitleChain) {
    const DispatchRef view = StartShow(fixtures::NumberedSlides(2));
    // Slide, Shapes, Title, TextFrame, TextRange, Text.
    for (std::size_t n = 1; n <= 6; ++n) {
        // Resets the count, so that n is measured from the first call of the chain.
        program.Calls().Clear();
        program.Calls().FailAtCall(n, "Injected at " + std::to_string(n));
        const std::string description = FailureOf([&] { SlideTitle(view); });
        EXPECT_EQ(description, "Injected at " + std::to_string(n));
        // The failing call is counted as well. For n = 3, Slide and Shapes succeed, Title fails,
        // and the total is 3.
        EXPECT_EQ(program.Calls().Total(), n) << "the chain stops at the failing call";
        // The injected failure is used up when it fires, so the same chain succeeds when read
        // again.
        EXPECT_FALSE(program.Calls().FailurePending());
        EXPECT_EQ(SlideTitle(view), "Slide 1") << "once only, at call " << n;
    }
}

}  // namespace
