// The previews of the running show for a phone: which slides, when they are
// sent and when not, at what width, and what happens while one is drawn.
#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdint>
#include <string>
#include <vector>

#include "slideshow/SlideShowTestBase.h"
#include "support/PdfFixture.h"
#include "targets/slideshow/SlideShow.h"

namespace {

using fixtures::PdfPageSpec;
using Which = ui::PreviewSource::Which;

// One colour per page, so the middle pixel of a preview tells which page was drawn. Any two of
// them differ by far more than 24 in at least one channel, which Near relies on.
constexpr std::uint32_t kRed = 0xCC2020, kGreen = 0x20AA20, kBlue = 0x2040CC, kGrey = 0x808080;

// Slide 2 has two builds (pages that share a label).
const std::vector<PdfPageSpec> kDeck = {
    {"a", "One", "One", kRed},
    {"b", "Two", "Two", kGreen},
    {"b", "Two", "", kBlue},
    {"c", "Three", "Three", kGrey},
};

// A preview reduced to what the tests compare. Without a picture, width and centre are both 0.
struct Seen {
    Which which;
    int slide;
    int width;             // of the JPEG; 0 without one
    std::uint32_t centre;  // its middle pixel, 0xRRGGBB
};

// Width and centre are set once the header and the pixels have both been decoded. Data that is no
// valid JPEG therefore leaves width 0 and fails the check in ExpectPicture.
Seen Read(const ui::PreviewSource::Preview& preview) {
    Seen seen{preview.which, preview.slide, 0, 0};
    if (preview.data.empty()) {
        return seen;
    }
    EXPECT_EQ(preview.mime, "image/jpeg");
    tjhandle handle = tjInitDecompress();
    int width = 0, height = 0, subsampling = 0, colours = 0;
    if (tjDecompressHeader3(handle, preview.data.data(), preview.data.size(), &width, &height,
                            &subsampling, &colours) == 0) {
        // Three bytes per pixel. The cast comes first so that the multiplication is done in
        // std::size_t and not in int.
        std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
        if (tjDecompress2(handle, preview.data.data(), preview.data.size(), rgb.data(), width, 0,
                          height, TJPF_RGB, 0) == 0) {
            // The rows lie without padding, as the pitch of 0 above asks for. For 360 by 270 the
            // middle is row 135, column 180, so the index is (135 * 360 + 180) * 3 = 146340.
            const std::size_t at = (static_cast<std::size_t>(height / 2) * width + width / 2) * 3;
            seen.width = width;
            seen.centre =
                (std::uint32_t{rgb[at]} << 16) | (std::uint32_t{rgb[at + 1]} << 8) | rgb[at + 2];
        }
    }
    tjDestroy(handle);
    return seen;
}

// JPEG colours are near, not equal.
bool Near(std::uint32_t a, std::uint32_t b) {
    for (int shift : {16, 8, 0}) {
        // The channels are made signed before subtracting, or a darker first colour would wrap
        // round to a huge number. A difference of 24 still passes and 25 does not.
        const int d = static_cast<int>((a >> shift) & 0xFF) - static_cast<int>((b >> shift) & 0xFF);
        if (d < -24 || d > 24) {
            return false;
        }
    }
    return true;
}

class ShowPreviewsTest : public SlideShowTestBase {
protected:
    // Decodes each preview as it arrives and appends it to seen, so the order there is the order
    // of sending. Calling it again with another width takes the place of the earlier watch.
    void WatchAt(int width) {
        program.Previews().Watch(width, [this](const ui::PreviewSource::Preview& preview) {
            seen.push_back(Read(preview));
        });
    }

    // The file has to be written before it is opened, and the view exists once the show runs. The
    // four pages of the deck make three slides, because the second and third share a label.
    DispatchRef StartPdfShow() {
        const auto path = folder.File("talk.pdf");
        fixtures::WritePdf(path, kDeck);
        const DispatchRef presentation = Open(path.string());
        Call(GetRef(presentation, kSlideShowSettings), kRun);
        return View();
    }

    // What came since the last call.
    std::vector<Seen> Take() { return std::exchange(seen, {}); }

    static void ExpectPicture(const Seen& got, Which which, int slide, int width,
                              std::uint32_t colour, const std::string& what) {
        EXPECT_EQ(got.which, which) << what;
        EXPECT_EQ(got.slide, slide) << what;
        EXPECT_EQ(got.width, width) << what;
        EXPECT_TRUE(Near(got.centre, colour)) << what << ": centre " << std::hex << got.centre;
    }
    // Having no slide is itself a message: slide 0 and no picture, so that the phone can clear
    // what it showed before.
    static void ExpectNone(const Seen& got, Which which, const std::string& what) {
        EXPECT_EQ(got.which, which) << what;
        EXPECT_EQ(got.slide, 0) << what;
        EXPECT_EQ(got.width, 0) << what << ": a picture with no slide";
    }

    std::vector<Seen> seen;
};

TEST_F(ShowPreviewsTest, TheShownSlideAndTheNextFollowTheShowAndGoOnlyWhenChanged) {
    WatchAt(360);
    std::vector<Seen> got = Take();
    ASSERT_EQ(got.size(), 2u) << "before a show: both said to be none";
    ExpectNone(got[0], Which::Current, "no show");
    ExpectNone(got[1], Which::Next, "no show");

    const DispatchRef view = StartPdfShow();
    got = Take();
    ASSERT_EQ(got.size(), 2u);
    ExpectPicture(got[0], Which::Current, 1, 360, kRed, "start: current");
    ExpectPicture(got[1], Which::Next, 2, 360, kGreen, "start: next");

    // The expectations follow the pages: red, green, blue, grey. Going to slide 2 shows its first
    // build in green, and the next slide is the grey one, not the blue second build.
    Call(view, kNext);
    got = Take();
    ASSERT_EQ(got.size(), 2u);
    ExpectPicture(got[0], Which::Current, 2, 360, kGreen, "slide 2: current");
    ExpectPicture(got[1], Which::Next, 3, 360, kGrey, "slide 2: next");

    // A build of the same slide: the next slide stays what it was.
    Call(view, kNext);
    got = Take();
    ASSERT_EQ(got.size(), 1u) << "the next slide sent again for a build";
    ExpectPicture(got[0], Which::Current, 2, 360, kBlue, "slide 2, second build");

    // Paused, black and running again: the same slide, nothing sent.
    Put(view, kState, 2);
    Put(view, kState, 3);
    Put(view, kState, 1);
    EXPECT_TRUE(Take().empty()) << "sent again with nothing changed";

    Call(view, kNext);
    got = Take();
    ASSERT_EQ(got.size(), 2u);
    ExpectPicture(got[0], Which::Current, 3, 360, kGrey, "last slide: current");
    ExpectNone(got[1], Which::Next, "after the last slide");

    Call(view, kNext);  // the end of the show
    got = Take();
    ASSERT_EQ(got.size(), 1u) << "the end has no next to send again";
    ExpectNone(got[0], Which::Current, "the end");

    // Going back from the end brings slide 3 again, and closing the show brings none. Next was
    // none all along, so neither step sends it.
    Call(view, kPrevious);
    Call(view, kExit);
    got = Take();
    ASSERT_EQ(got.size(), 2u) << "back to the last slide, then the show closed";
    ExpectPicture(got[0], Which::Current, 3, 360, kGrey, "back from the end");
    ExpectNone(got[1], Which::Current, "closed");
}

TEST_F(ShowPreviewsTest, AnotherWidthDrawsBothAgainWithinTheBounds) {
    WatchAt(360);
    StartPdfShow();
    Take();
    struct Case {
        int asked;
        int drawn;
    };
    // 800 lies within the bounds and is used as asked, 5 is raised to the minimum and 1 << 30 is
    // lowered to the maximum. The slide does not change, so the width alone causes the drawing.
    for (const Case c : {Case{800, 800}, Case{5, ui::PreviewSource::kMinWidth},
                         Case{1 << 30, ui::PreviewSource::kMaxWidth}}) {
        WatchAt(c.asked);
        const std::vector<Seen> got = Take();
        // Two previews and not four: the watch that was replaced no longer gets anything.
        ASSERT_EQ(got.size(), 2u) << "width " << c.asked;
        ExpectPicture(got[0], Which::Current, 1, c.drawn, kRed, "width " + std::to_string(c.asked));
        ExpectPicture(got[1], Which::Next, 2, c.drawn, kGreen, "width " + std::to_string(c.asked));
    }
    program.Previews().StopWatching();
    Call(View(), kNext);
    EXPECT_TRUE(Take().empty()) << "sent after the watching stopped";
}

TEST_F(ShowPreviewsTest, ADrawingTheShowMovedPastIsDroppedAndOnlyTheNewestIsDrawnNext) {
    WatchAt(360);
    const DispatchRef view = StartPdfShow();
    Take();
    // The start of the show has already drawn pictures, so the count at the end is taken as a
    // difference from here.
    const int before = program.Previews().Drawings();
    // While work is held, a drawing is queued but does not run, which lets the show move on under
    // it.
    loop.HoldBackgroundWork(true);
    Call(view, kNext);  // slide 2: its drawing begins and is held
    Call(view, kNext);  // its second build
    Call(view, kNext);  // slide 3
    EXPECT_EQ(loop.PendingBackgroundWork(), 1u) << "one drawing at a time";
    // Repeated until nothing is left, because finishing the held drawing is what starts the one
    // for slide 3.
    while (loop.RunBackgroundWork()) {
    }
    loop.HoldBackgroundWork(false);
    const std::vector<Seen> got = Take();
    ASSERT_EQ(got.size(), 2u) << "only what the show is at now";
    // The result for slide 2 is thrown away when it is done, since the show has left that slide.
    // Neither green nor blue reaches the watcher.
    ExpectPicture(got[0], Which::Current, 3, 360, kGrey, "current once the show settled");
    ExpectNone(got[1], Which::Next, "next once the show settled");
    // The held one, then slide 3 alone: not the builds in between.
    EXPECT_EQ(program.Previews().Drawings() - before, 2);
}

TEST_F(ShowPreviewsTest, ASlideDrawnAsTextHasNoPreview) {
    WatchAt(360);
    // Clears away the two "none" messages that a new watch gets before a show.
    Take();
    StartShow(fixtures::NumberedSlides(3));  // no converter: drawn as text
    Call(View(), kNext);
    EXPECT_TRUE(Take().empty()) << "a preview of a slide with no picture";
    // Zero drawings shows that none was even tried, as opposed to one that was tried and gave no
    // picture.
    EXPECT_EQ(program.Previews().Drawings(), 0);
}

}  // namespace
