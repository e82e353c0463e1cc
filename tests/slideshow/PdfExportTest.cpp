// .pptx and .odp decks exported to PDF in the background: the text drawing
// until the PDF is there and when it cannot be, the cache, and LibreOffice
// itself where it is installed.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "slideshow/SlideShowTestBase.h"
#include "support/PdfFixture.h"
#include "targets/slideshow/PdfDocument.h"
#include "targets/slideshow/SlideShow.h"

namespace {

namespace fs = std::filesystem;
using fixtures::SlideSpec;

// Two minutes, in milliseconds. It has to stay below the 300 seconds that the hanging converter
// sleeps, or that test could pass its wait without the converter being ended.
constexpr int kWaitMs = 120000;

// A test chooses a converter first, then opens or starts a deck, then runs the loop until the
// exporter is idle. Only after that are the run count and the cache folder settled enough to
// compare.
class PdfExportTest : public SlideShowTestBase {
protected:
    // A stand-in converter: a script that does what `body` says, with the
    // output folder in $out.
    std::string Converter(const std::string& name, const std::string& body) {
        const fs::path path = folder.File(name);
        // The loop keeps the argument after --outdir and skips the rest. For "--outdir /tmp/x
        // deck.pptx" the first pass sets out to /tmp/x and shifts twice, and the second drops
        // deck.pptx. The stream is a temporary, so the script is complete and closed before it is
        // made executable.
        std::ofstream(path) << "#!/bin/sh\n"
                               "while [ $# -gt 0 ]; do\n"
                               "  case \"$1\" in --outdir) out=\"$2\"; shift;; esac; shift\n"
                               "done\n"
                               "mkdir -p \"$out\"\n"
                            << body << "\n";
        ::chmod(path.c_str(), 0755);
        return path.string();
    }

    // A converter that writes a PDF of `pages` pages and counts its runs.
    std::string PdfWriter(int pages) {
        // Default page specs are enough, because the tests that use this converter look at page
        // counts and at whether a picture comes, not at what it shows.
        std::vector<fixtures::PdfPageSpec> specs(static_cast<std::size_t>(pages));
        const fs::path pdf = folder.File("made" + std::to_string(pages) + ".pdf");
        fixtures::WritePdf(pdf, specs);
        // The result is named deck.pdf whatever the deck was called; the cache-bound test relies
        // on that with deck0.pptx and its siblings. The single quotes keep a folder path with
        // spaces in one piece.
        return Converter("writer" + std::to_string(pages),
                         "cp '" + pdf.string() + "' \"$out/deck.pdf\"");
    }

    // The newest show, as each Run adds one to the list.
    slideshow::SlideShow& Show() { return *program.Shows().back(); }

    bool WaitForExport() {
        // The exporter may not exist before a deck has needed it, so a null one counts as not
        // finished. If the export is already over, the condition holds from the start.
        return loop.RunUntil([this] { return program.Exporter() && !program.Exporter()->Busy(); },
                             kWaitMs);
    }

    int ChildRuns() const { return program.Exporter() ? program.Exporter()->ChildRuns() : 0; }

    // The cache folder may not have been created yet, which counts as empty; iterating a missing
    // folder would throw.
    std::vector<fs::path> Cached() const {
        std::vector<fs::path> files;
        if (fs::exists(folder.File("cache"))) {
            for (const auto& entry : fs::directory_iterator(folder.File("cache"))) {
                files.push_back(entry.path());
            }
        }
        return files;
    }
};

// Each way the PDF can fail to come: the slide is drawn as text, and the
// note beneath it says why.
struct FallbackCase {
    // Also the test's name suffix, so it may hold only characters that GoogleTest accepts there.
    std::string name;
    std::string converterBody;  // empty: a converter path that does not exist
    std::string reason;
};

class FallbackTest : public PdfExportTest, public testing::WithParamInterface<FallbackCase> {};

TEST_P(FallbackTest, TheSlidesAreDrawnAsTextWithTheReason) {
    const FallbackCase& fallback = GetParam();
    // Nothing creates the folder "nowhere", so this path cannot lead to a converter.
    UseConverter(fallback.converterBody.empty() ? folder.File("nowhere/soffice").string()
                                                : Converter("converter", fallback.converterBody));
    StartShow(fixtures::NumberedSlides(3));
    ASSERT_TRUE(WaitForExport());
    ui::Screen& screen = *Screen();
    EXPECT_EQ(screen.Title(), "Slide 1");
    EXPECT_EQ(screen.Body(), "Body 1");
    EXPECT_EQ(screen.GetShade(), ui::Screen::Shade::Content);
    EXPECT_EQ(screen.Picture(), nullptr);
    EXPECT_NE(screen.Note().find(fallback.reason), std::string::npos) << screen.Note();
    // rfind with position 0 can match only at the very start, which makes this a prefix check; the
    // reason above may stand anywhere in the note.
    EXPECT_EQ(screen.Note().rfind("Slides drawn as text: ", 0), 0u) << screen.Note();
    // A failed export must leave nothing behind that a later start could take for a finished PDF.
    EXPECT_TRUE(Cached().empty() || fs::is_empty(folder.File("cache")));
}

// The second case puts its stderr text in the expected note. The last two converters exit
// normally, so their output itself has to be rejected: one is no PDF, the other has 2 pages for 3
// slides. printf gets the PDF as an argument to '%s', because as a format string its percent signs
// would be interpreted.
INSTANTIATE_TEST_SUITE_P(
    Failures, FallbackTest,
    testing::ValuesIn(std::vector<FallbackCase>{
        {"NoConverter", "", "does not exist or cannot run"},
        {"ExportFails", "echo 'Error: source file could not be loaded' >&2; exit 1",
         "LibreOffice could not export the slides to PDF (Error: source file could not be "
         "loaded)"},
        {"NotAPdf", "echo garbage > \"$out/deck.pdf\"", "the exported PDF cannot be read"},
        {"PagesAndSlidesDiffer",
         "printf '%s' '" + fixtures::HandMadePdf(2, "[0 0 400 300]", "") + "' > \"$out/deck.pdf\"",
         "the exported PDF has 2 pages for 3 slides"},
    }),
    [](const auto& info) { return info.param.name; });

TEST_F(PdfExportTest, AConverterMissingFromThePathIsNamed) {
    const char* saved = std::getenv("PATH");
    // Copied before PATH is changed, since the pointer from getenv may not survive setenv.
    const std::string path = saved != nullptr ? saved : "";
    ::setenv("PATH", folder.Path().c_str(), 1);
    // A bare name is looked up on the PATH, which now holds only the test's folder, and that has
    // no soffice. PATH is put back before the check, so a failure cannot leak it into later tests.
    UseConverter("soffice");
    StartShow(fixtures::NumberedSlides(2));
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(Screen()->Note(),
              "Slides drawn as text: LibreOffice is not installed (no \"soffice\" on the PATH).");
}

TEST_F(PdfExportTest, AConverterThatHangsIsEndedAtTheTimeLimit) {
    slideshow::PdfExporter::Settings exports;
    // exec replaces the shell with sleep, so the process that the exporter started is the one that
    // hangs, and ending it leaves no child of a shell behind.
    exports.converter = Converter("hangs", "exec sleep 300");
    exports.cacheFolder = folder.File("cache");
    exports.timeoutMs = 1000;
    program.SetExportSettings(exports);
    StartShow(fixtures::NumberedSlides(2));
    ASSERT_TRUE(WaitForExport());
    EXPECT_NE(Screen()->Note().find("took longer than 1 s"), std::string::npos) << Screen()->Note();
}

TEST_F(PdfExportTest, TextUntilThePdfIsThereThenItsPictures) {
    UseConverter(PdfWriter(3));
    StartShow(fixtures::NumberedSlides(3));
    EXPECT_EQ(Screen()->Title(), "Slide 1");
    EXPECT_EQ(Screen()->Note(),
              "Slides drawn as text: LibreOffice is exporting the slides to PDF.");
    // Waits for the picture rather than for the export, because the page still has to be drawn
    // once the PDF is there.
    ASSERT_TRUE(loop.RunUntil([this] { return Screen()->Picture() != nullptr; }, kWaitMs))
        << "waited for the exported slide's picture";
    EXPECT_TRUE(Screen()->Note().empty());
    EXPECT_EQ(Screen()->Title(), "Slide 1") << "titles still come from the deck";
    EXPECT_EQ(Get(GetRef(Open(folder.File("deck.pptx").string()), kSlides), kCount).AsInt(), 3);
}

TEST_F(PdfExportTest, TheCacheServesAnUnchangedDeckAndNotAChangedOne) {
    UseConverter(PdfWriter(3));
    const std::string deck = WriteDeck(fixtures::NumberedSlides(3));
    // Opening alone starts the export; no show has to run.
    Open(deck);
    ASSERT_TRUE(WaitForExport());
    EXPECT_EQ(ChildRuns(), 1);
    ASSERT_EQ(Cached().size(), 1u);

    Call(GetRef(Open(deck), kSlideShowSettings), kRun);
    EXPECT_EQ(ChildRuns(), 1) << "the same bytes again: no export";
    EXPECT_TRUE(Screen()->Note().empty()) << "ready at once: " << Screen()->Note();

    std::vector<SlideSpec> changed = fixtures::NumberedSlides(3);
    changed[2].title = "Changed";
    // Overwrites the same file, so the path stays and only the bytes differ. The second cache
    // entry below shows that the earlier export is kept beside the new one.
    WriteDeck(changed);
    Open(deck);
    ASSERT_TRUE(WaitForExport());
    EXPECT_EQ(ChildRuns(), 2) << "new bytes: exported again";
    EXPECT_EQ(Cached().size(), 2u);
}

// The page's Start opens the deck again each time. An unchanged deck is not
// read through for its key again, and starts during its export wait for that
// export instead of queueing more.
TEST_F(PdfExportTest, StartsOfAnUnchangedDeckShareOneExportAndOneKey) {
    UseConverter(PdfWriter(3));
    const std::string deck = WriteDeck(fixtures::NumberedSlides(3));
    std::vector<DispatchRef> starts;
    for (int i = 0; i < 4; ++i) {
        // The references are kept so that all four presentations stay held while they share the
        // export.
        starts.push_back(Open(deck));
        Call(GetRef(starts.back(), kSlideShowSettings), kRun);
    }
    ASSERT_TRUE(WaitForExport());
    EXPECT_EQ(ChildRuns(), 1) << "starts during the export waited for it";
    EXPECT_EQ(program.Exporter()->KeyReadings(), 1);
    ASSERT_EQ(program.Shows().size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(Screen(i)->Note().empty()) << "start " << i << ": " << Screen(i)->Note();
    }

    for (int i = 0; i < 5; ++i) {
        Call(GetRef(Open(deck), kSlideShowSettings), kRun);
        // Checked without running the loop: a cached deck must have no fallback note as soon as it
        // starts.
        EXPECT_TRUE(Show().Screen()->Note().empty())
            << "start " << i << " after the export: " << Show().Screen()->Note();
    }
    EXPECT_EQ(program.Exporter()->KeyReadings(), 1) << "an unchanged deck was read for its key";

    std::vector<SlideSpec> changed = fixtures::NumberedSlides(3);
    changed[0].title = "Changed";
    WriteDeck(changed);
    Open(deck);
    // Checked before any wait, so the new key has to be read while the deck is being opened.
    EXPECT_EQ(program.Exporter()->KeyReadings(), 2) << "the changed deck kept its old key";
    ASSERT_TRUE(WaitForExport());
    EXPECT_EQ(ChildRuns(), 2) << "the changed deck's bytes were not exported";
}

TEST_F(PdfExportTest, TheCacheStaysWithinItsBoundDroppingTheOldest) {
    const std::string converter = PdfWriter(2);
    // Each export is a copy of this file, so all cache entries have its size. At 1000 bytes the
    // bound would be 2500: two entries take 2000 and fit, a third would make 3000.
    const auto pdfSize = fs::file_size(folder.File("made2.pdf"));
    // Room for two exports, not three.
    UseConverter(converter, pdfSize * 2 + pdfSize / 2);
    std::vector<std::string> decks;
    for (int i = 0; i < 3; ++i) {
        std::vector<SlideSpec> slides = fixtures::NumberedSlides(2);
        // Different titles give different bytes; identical decks would share one cache entry and
        // never fill the cache.
        slides[0].title = "Deck " + std::to_string(i);
        decks.push_back(WriteDeck(slides, "deck" + std::to_string(i) + ".pptx"));
        Open(decks.back());
        // Waiting inside the loop finishes the exports in order, which makes deck 0 the oldest.
        ASSERT_TRUE(WaitForExport());
    }
    EXPECT_EQ(ChildRuns(), 3);
    EXPECT_EQ(Cached().size(), 2u);
    Open(decks[2]);
    Open(decks[1]);
    EXPECT_EQ(ChildRuns(), 3) << "the two newest are kept";
    Open(decks[0]);
    ASSERT_TRUE(WaitForExport());
    EXPECT_EQ(ChildRuns(), 4) << "the oldest was dropped";
}

// ---- LibreOffice itself ----

bool HasLibreOffice() {
    const char* path = std::getenv("PATH");
    std::stringstream folders(path != nullptr ? path : "");
    for (std::string dir; std::getline(folders, dir, ':');) {
        // Empty PATH entries are skipped: "/usr/bin::/opt" checks only /usr/bin and /opt.
        if (!dir.empty() && ::access((fs::path(dir) / "soffice").c_str(), X_OK) == 0) {
            return true;
        }
    }
    return false;
}

class LibreOfficeTest : public PdfExportTest, public testing::WithParamInterface<std::string> {};

TEST_P(LibreOfficeTest, ExportsOnePagePerSlideHiddenSlidesIncluded) {
    if (!HasLibreOffice()) {
        GTEST_SKIP()
            << "LibreOffice (soffice) is not installed; scripts/install-deps.sh installs it";
    }
    UseConverter("soffice");
    std::vector<SlideSpec> slides = fixtures::NumberedSlides(4);
    // Were the hidden slide left out, the PDF would have 3 pages for 4 slides, and the show would
    // fall back to text.
    slides[1].hidden = true;
    StartShow(slides, "deck" + GetParam());
    ASSERT_TRUE(WaitForExport()) << "waited for LibreOffice";
    // Has to be fatal, because the next line reads the first entry; the note says why an export
    // failed.
    ASSERT_TRUE(Cached().size() == 1) << Screen()->Note();
    EXPECT_EQ(slideshow::PdfDocument(Cached()[0].string()).PageCount(), 4);
    ASSERT_TRUE(loop.RunUntil([this] { return Screen()->Picture() != nullptr; }, kWaitMs))
        << "waited for the first slide's picture";
    EXPECT_TRUE(Screen()->Note().empty());
}

// Drops the leading dot, which a test name may not contain: ".odp" becomes "odp".
INSTANTIATE_TEST_SUITE_P(Formats, LibreOfficeTest, testing::Values(".pptx", ".odp"),
                         [](const auto& info) { return info.param.substr(1); });

}  // namespace
