// PDF decks: what the page reads of them (slides, titles, notes, builds),
// the pictures the show window gets, and files that are damaged or hostile.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "automation/AutomationError.h"
#include "slideshow/SlideShowTestBase.h"
#include "support/PdfFixture.h"
#include "targets/slideshow/SlideShow.h"

namespace {

using fixtures::PdfPageSpec;

// Colours are 0xRRGGBB with no alpha byte, the form that CentreOf returns, so the value given to a
// page can be compared directly with the pixel drawn from it.
constexpr std::uint32_t kRed = 0xCC2020, kGreen = 0x20AA20, kBlue = 0x2040CC;
constexpr int kWaitMs = 60000;

// Welcome (outline), Agenda (first line), Results in three builds, and a
// slide with neither outline entry nor text.
const std::vector<PdfPageSpec> kTalk = {
    {"i", "Welcome to the talk", "Welcome", kRed}, {"ii", "Agenda overview", "", kGreen},
    {"iii", "Results so far", "Results", kBlue},   {"iii", "Results so far", "", kRed},
    {"iii", "Results so far", "", kGreen},         {"iv", "", "", kBlue},
};

// Each idx is a page index counted from zero, not a slide number. Pages 2 and 3 carry the same
// note and page 4 another, so slide 3 must report "The numbers" once, followed by "Then the
// chart". Pages 1 and 5 have no entry and so must have no notes page. In the raw string the \n
// stays a JSON escape; the view hands it back as \r.
constexpr const char* kNotes = R"({"pdfpcFormat":2,"disableMarkdown":false,"pages":[
    {"idx":0,"label":"1","overlay":0,"note":"Say hello\nand smile"},
    {"idx":2,"label":"3","overlay":0,"note":"The numbers"},
    {"idx":3,"label":"3","overlay":1,"note":"The numbers"},
    {"idx":4,"label":"3","overlay":2,"note":"Then the chart"}]})";

class PdfDeckTest : public SlideShowTestBase {
protected:
    // The notes go beside the PDF under the same stem, talk.pdfpc for talk.pdf. Both files are
    // written and closed before the path is returned, so a caller can open the deck at once.
    std::string WriteTalk(bool withNotes = true) {
        const auto path = folder.File("talk.pdf");
        fixtures::WritePdf(path, kTalk);
        if (withNotes) {
            std::ofstream(folder.File("talk.pdfpc")) << kNotes;
        }
        return path.string();
    }

    // Follows the object chain a client script would use, from view to slide, notes page, shapes
    // and text, and joins the text of all shapes. A null notes page becomes a fixed marker, which
    // keeps "no notes" apart from notes that are empty.
    std::string Notes(const DispatchRef& view) {
        const DispatchRef notesPage = GetRef(GetRef(view, kSlide), kNotesPage);
        if (!notesPage) {
            return "(no notes page)";
        }
        const DispatchRef shapes = GetRef(notesPage, kShapes);
        std::string text;
        // The collection counts from 1, so the last valid index is the count itself.
        for (int i = 1; i <= Get(shapes, kShapesCount).AsInt(); ++i) {
            const DispatchRef shape = Call(shapes, kItem, {i}).AsDispatch();
            text += Get(GetRef(GetRef(shape, kTextFrame), kTextRange), kText).AsText();
        }
        return text;
    }

    // Reading the title of a slide without one throws; turning that into a marker lets the last
    // step of the talk be compared like the others. Other exception types still fail the test.
    std::string TitleOrFailure(const DispatchRef& view) {
        try {
            return SlideTitle(view);
        } catch (const automation::AutomationError&) {
            return "(no title)";
        }
    }

    // Runs the loop until the show window has a picture, or the bound.
    bool WaitForPicture() {
        return loop.RunUntil([this] { return Screen() && Screen()->Picture(); }, kWaitMs);
    }

    // Rows are taken as contiguous, width pixels each. For 1440 by 1080 the index is 540 * 1440 +
    // 720 = 778320. The cast makes the multiplication run in size_t, and the mask drops the alpha
    // byte.
    static std::uint32_t CentreOf(const ui::Image& picture) {
        return picture.argb[static_cast<std::size_t>(picture.height / 2) * picture.width +
                            picture.width / 2] &
               0xFFFFFF;
    }
};

TEST_F(PdfDeckTest, SlidesTitlesNotesAndBuildsComeFromThePdf) {
    const DispatchRef presentation = Open(WriteTalk());
    EXPECT_EQ(Get(GetRef(presentation, kSlides), kCount).AsInt(), 4) << "six pages, four labels";
    Call(GetRef(presentation, kSlideShowSettings), kRun);
    const DispatchRef view = View();

    // position is the slide number, counted from 1, while page is the PDF page index, counted from
    // 0. They drift apart at the builds: pages 2, 3 and 4 are all position 3, and page 5 is
    // position 4.
    struct Step {
        int position;
        int page;
        std::string title;
        std::string notes;
    };
    // Next steps through the builds of slide 3 before it leaves it.
    const std::vector<Step> forward = {
        {1, 0, "Welcome", "Say hello\rand smile"},
        {2, 1, "Agenda overview", "(no notes page)"},
        {3, 2, "Results", "The numbers\rThen the chart"},
        {3, 3, "Results", "The numbers\rThen the chart"},
        {3, 4, "Results", "The numbers\rThen the chart"},
        {4, 5, "(no title)", "(no notes page)"},
    };
    for (std::size_t i = 0; i < forward.size(); ++i) {
        const Step& step = forward[i];
        SCOPED_TRACE("step " + std::to_string(i));
        // Step 0 checks where Run left the show, so six steps need only five calls of Next.
        if (i > 0) {
            Call(view, kNext);
        }
        EXPECT_EQ(Get(view, kPosition).AsInt(), step.position);
        EXPECT_EQ(program.Shows()[0]->Page(), step.page);
        EXPECT_EQ(TitleOrFailure(view), step.title);
        EXPECT_EQ(Notes(view), step.notes);
    }
    // Back from slide 4: slide 3 as it stands fully built, then its builds.
    Call(view, kPrevious);
    EXPECT_EQ(Get(view, kPosition).AsInt(), 3);
    EXPECT_EQ(program.Shows()[0]->Page(), 4);
    Call(view, kPrevious);
    EXPECT_EQ(program.Shows()[0]->Page(), 3);
    Call(view, kFirst);
    Call(view, kLast);
    EXPECT_EQ(program.Shows()[0]->Page(), 5);
    // Next on the last page does not wrap round or stay put; it ends the show.
    Call(view, kNext);
    EXPECT_EQ(Get(view, kState).AsInt(), slideshow::SlideShow::Done);
}

TEST_F(PdfDeckTest, WithoutANotesFileThereAreNoNotes) {
    Call(GetRef(Open(WriteTalk(false)), kSlideShowSettings), kRun);
    EXPECT_EQ(Notes(View()), "(no notes page)");
    EXPECT_EQ(SlideTitle(View()), "Welcome");
}

// Three ways to be unusable: text that is not JSON, JSON whose top level is not an object, and an
// object whose entry has the wrong types. None may stop the deck from opening.
TEST_F(PdfDeckTest, AnUnreadableNotesFileLeavesTheNotesOut) {
    const std::string path = WriteTalk(false);
    for (const char* notes : {"{not json", "[1,2]", R"({"pages":[{"idx":"zero","note":5}]})"}) {
        SCOPED_TRACE(notes);
        std::ofstream(folder.File("talk.pdfpc")) << notes;
        Call(GetRef(Open(path), kSlideShowSettings), kRun);
        EXPECT_EQ(Notes(View()), "(no notes page)");
        // Ends this show before the next round rewrites the notes file and opens the deck again.
        Call(View(), kExit);
    }
}

TEST_F(PdfDeckTest, TheSlideIsDrawnToFitWithItsAspectAndItsNeighboursAhead) {
    Call(GetRef(Open(WriteTalk()), kSlideShowSettings), kRun);
    slideshow::SlideShowScreen* screen = Screen();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(WaitForPicture()) << "waited for the first slide's picture";
    // This reference is read only before the first move, because each move changes the picture
    // that the screen holds.
    const ui::Image& first = *screen->Picture();
    // 4:3 on 1920 by 1080: the full height, black beside it.
    EXPECT_EQ(first.width, 1440);
    EXPECT_EQ(first.height, 1080);
    EXPECT_EQ(CentreOf(first), kRed);
    EXPECT_EQ(first.argb[0] & 0xFFFFFF, 0xFFFFFFu) << "the page's white paper";
    EXPECT_TRUE(screen->Note().empty());

    const slideshow::SlideShow& show = *program.Shows()[0];
    // Two pictures are page 0 and page 1; the first page has no earlier neighbour.
    ASSERT_TRUE(loop.RunUntil([&] { return show.Pictures()->KeptCount() == 2; }, kWaitMs))
        << "waited for the next page to be drawn ahead";
    // Next and Previous find their pages ready: no loop turn in between.
    const DispatchRef view = View();
    // Starting from page 0 the walk visits pages 1, 2, 3, 2 and 1. Adjacent pages differ in
    // colour, so a picture left over from the step before would be noticed.
    const std::vector<std::pair<int, std::uint32_t>> walk = {
        {kNext, kGreen}, {kNext, kBlue}, {kNext, kRed}, {kPrevious, kBlue}, {kPrevious, kGreen}};
    for (const auto& [call, colour] : walk) {
        Call(view, call);
        ASSERT_NE(screen->Picture(), nullptr) << "page " << show.Page();
        EXPECT_EQ(CentreOf(*screen->Picture()), colour) << "page " << show.Page();
        // Each page visited has a neighbour on both sides, hence three pictures. Waiting for them
        // here is what lets the next step expect its picture immediately.
        ASSERT_TRUE(loop.RunUntil([&] { return show.Pictures()->KeptCount() == 3; }, kWaitMs))
            << "waited for both neighbours of page " << show.Page();
    }
    // A jump: black for the moment the page takes, never the old slide.
    Call(view, kLast);
    // Both outcomes are accepted because the page may or may not be drawn yet. The walk ended on
    // green page 1, so a stale picture could not pass for the blue last page.
    EXPECT_TRUE(screen->Picture() == nullptr || CentreOf(*screen->Picture()) == kBlue);
    ASSERT_TRUE(WaitForPicture());
    EXPECT_EQ(CentreOf(*screen->Picture()), kBlue);
    EXPECT_LE(show.Pictures()->KeptCount(), 2u) << "the last page has one neighbour";

    screen->SetPixelSize({1000, 1000});
    // The wait is for the new width, since a picture of the old size may still be there. A 4:3
    // page in a 1000 by 1000 screen is limited by its width: 1000 * 3 / 4 = 750 high.
    ASSERT_TRUE(loop.RunUntil([&] { return screen->Picture() && screen->Picture()->width == 1000; },
                              kWaitMs));
    EXPECT_EQ(screen->Picture()->height, 750);
}

TEST_F(PdfDeckTest, PausedAndEndedShowsCoverTheSlide) {
    Call(GetRef(Open(WriteTalk()), kSlideShowSettings), kRun);
    ASSERT_TRUE(WaitForPicture());
    // State 3 covers the slide with black and state 1 uncovers it, with its picture still in
    // place.
    Put(View(), kState, 3);
    EXPECT_EQ(Screen()->GetShade(), ui::Screen::Shade::Black);
    Put(View(), kState, 1);
    EXPECT_EQ(Screen()->GetShade(), ui::Screen::Shade::Content);
    EXPECT_NE(Screen()->Picture(), nullptr);
    Call(View(), kLast);
    Call(View(), kNext);
    EXPECT_EQ(Screen()->Picture(), nullptr);
    EXPECT_EQ(Screen()->Title(), "End of slide show, click to exit.");
}

// ---- Damaged and hostile files ----

struct HostileCase {
    std::string name;
    // Called inside the test, so the file lands in that test's own folder and large inputs are
    // built only when their case runs. It returns the path to open.
    std::function<std::string(const fixtures::TempFolder&)> write;
    // Empty: the file opens, and its slide is drawn within the screen.
    std::string refusal;
};

std::string Written(const fixtures::TempFolder& folder, const std::string& bytes) {
    const auto path = folder.File("hostile.pdf");
    std::ofstream(path, std::ios::binary) << bytes;
    return path.string();
}

// The first 40 bytes of a valid PDF keep its header but lose the cross-reference table and
// trailer, which stand at the end.
std::string Truncated(const fixtures::TempFolder& folder) {
    fixtures::WritePdf(folder.File("whole.pdf"), kTalk);
    std::ifstream in(folder.File("whole.pdf"), std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    return Written(folder, bytes.substr(0, 40));
}

// Slow to draw, but drawn off the user-interface thread.
std::string OperatorBomb() {
    // Each pass adds one diagonal stroke of 27 bytes, so 5000 of them make 135000 bytes of
    // content.
    std::string content;
    for (int i = 0; i < 5000; ++i) {
        content += "1 0 0 RG 0 0 m 400 300 l S\n";
    }
    return content;
}

const std::vector<HostileCase> kHostile = {
    {"Truncated", Truncated, "no PDF that can be read"},
    {"OnlyAHeader", [](auto& f) { return Written(f, "%PDF-1.7\n"); }, "no PDF that can be read"},
    {"AHundredThousandPages",
     [](auto& f) { return Written(f, fixtures::HandMadePdf(100000, "[0 0 400 300]", "")); },
     "100000 pages, more than the 3000"},
    {"AHugePage",
     [](auto& f) {
         // At the PDF default of 72 units to the inch this page is 200000 inches a side, so it can
         // be drawn only when scaled to the screen.
         return Written(f, fixtures::HandMadePdf(1, "[0 0 14400000 14400000]",
                                                 "0 0 1 rg 0 0 14400000 14400000 re f"));
     },
     ""},
    {"ATinyPage",
     [](auto& f) { return Written(f, fixtures::HandMadePdf(1, "[0 0 0.001 0.001]", "")); }, ""},
    // 300 MB of pixels in a few hundred kilobytes, drawn at the screen's size.
    {"AHugePicture", [](auto& f) { return Written(f, fixtures::PictureBombPdf(10000)); }, ""},
    {"ManyOperators",
     [](auto& f) { return Written(f, fixtures::HandMadePdf(1, "[0 0 400 300]", OperatorBomb())); },
     ""},
};

class HostilePdfTest : public PdfDeckTest, public testing::WithParamInterface<HostileCase> {};

TEST_P(HostilePdfTest, IsRefusedOrDrawnWithinTheScreen) {
    const HostileCase& hostile = GetParam();
    const std::string path = hostile.write(folder);
    // If Open wrongly succeeds, failure stays empty and the search for the refusal text fails the
    // test.
    if (!hostile.refusal.empty()) {
        std::string failure;
        try {
            Open(path);
        } catch (const automation::AutomationError& e) {
            failure = e.Description();
        }
        EXPECT_NE(failure.find(hostile.refusal), std::string::npos) << failure;
        return;
    }
    Call(GetRef(Open(path), kSlideShowSettings), kRun);
    ASSERT_TRUE(
        loop.RunUntil([&] { return Screen()->Picture() || !Screen()->Note().empty(); }, kWaitMs))
        << "waited for the page to be drawn or given up";
    // A page given up with a note passes too; the size limit applies only when there is a picture.
    if (const auto& picture = Screen()->Picture()) {
        EXPECT_LE(picture->width, 1920);
        EXPECT_LE(picture->height, 1080);
    }
}

INSTANTIATE_TEST_SUITE_P(Files, HostilePdfTest, testing::ValuesIn(kHostile),
                         [](const auto& info) { return info.param.name; });

}  // namespace
