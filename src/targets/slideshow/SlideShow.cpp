/*
 * Steps through a deck slide by slide and build by build, redrawing its window after each change.
 * Slides map to runs of PDF pages: the constructor tabulates where each run starts, and position
 * plus build pick the page. Navigation sets position, build and state, then goes through
 * ShowCurrent, which draws if a window is open and then calls the listener. A drawing passes the
 * slide's text along with any page picture. Run comes first, since it sets the desktop and opens
 * the window the drawing needs.
 */
#include "targets/slideshow/SlideShow.h"

#include <algorithm>
#include <filesystem>

#include "ui/Message.h"

namespace slideshow {

namespace {

constexpr const char* kEndText = "End of slide show, click to exit.";

// Paragraph ends and line breaks both start a new line on the screen.
std::string ScreenText(std::string text) {
    std::replace(text.begin(), text.end(), '\r', '\n');
    std::replace(text.begin(), text.end(), '\v', '\n');
    return text;
}

// Walks the shapes depth first, so a group's own text precedes that of its children. A title shape
// is left out, but its children are still visited. The line break goes in only once body has text,
// so it never starts with an empty line.
void CollectBody(const std::vector<ShapeContent>& shapes, std::string& body) {
    for (const ShapeContent& shape : shapes) {
        if (shape.hasTextFrame && !shape.isTitle && !shape.text.empty()) {
            body += (body.empty() ? "" : "\n") + ScreenText(shape.text);
        }
        CollectBody(shape.children, body);
    }
}

}  // namespace

// A slide with no builds still takes one page. Builds of 1, 3 and 0 give first pages 0, 1 and 4,
// then the closing entry 5.
SlideShow::SlideShow(std::shared_ptr<const PresentationContent> presentation,
                     std::shared_ptr<SlidePdf> pdf)
    : m_presentation(std::move(presentation)), m_pdf(std::move(pdf)) {
    int page = 0;
    for (const SlideContent& slide : *m_presentation->slides) {
        m_firstPages.push_back(page);
        page += std::max(1, slide.builds);
    }
    // The extra entry lets Builds subtract for the last slide too, and doubles as the page count
    // handed to the pictures.
    m_firstPages.push_back(page);
}

SlideShow::~SlideShow() {
    // The PDF is shared and may outlive the show, so the listener set in Run is taken off again.
    if (m_pdf) {
        m_pdf->OnChange(nullptr);
    }
}

// At least 1 for a valid index. The index must be below the slide count, because the entry after
// it is read as well.
int SlideShow::Builds(int slideIndex) const {
    return m_firstPages[static_cast<std::size_t>(slideIndex) + 1] -
           m_firstPages[static_cast<std::size_t>(slideIndex)];
}

// With first pages 0, 1 and 4, position 2 at build 2 is page 1 + 2 = 3.
int SlideShow::Page() const {
    return SlideCount() == 0 ? 0 : m_firstPages[static_cast<std::size_t>(SlideIndex())] + m_build;
}

bool SlideShow::IsOpen() const {
    return m_screen && m_screen->Exists();
}

void SlideShow::Run(ui::Desktop& desktop) {
    m_position = 1;
    m_build = 0;
    m_state = Running;
    m_desktop = &desktop;
    if (m_pdf) {
        // The show owns a share of the PDF, so a strong capture here would make a cycle that keeps
        // both alive.
        m_pdf->OnChange([weak = weak_from_this()] {
            if (std::shared_ptr<SlideShow> show = weak.lock()) {
                show->ShowCurrent();
            }
        });
    }
    if (!IsOpen()) {
        m_screen = std::make_unique<SlideShowScreen>(weak_from_this());
        const std::string name = std::filesystem::path(m_presentation->path).filename().string();
        m_screen->SetWindowText("Slide Show - " + name);
        m_screen->Create(desktop);
    }
    ShowCurrent();
    Activate();
}

void SlideShow::GoTo(int position, bool lastBuild) {
    // The upper bound is at least 1 because std::clamp needs ordered bounds. With five slides 0
    // becomes 1 and 9 becomes 5; an empty deck stays at 1.
    m_position = std::clamp(position, 1, std::max(1, SlideCount()));
    m_build = lastBuild && SlideCount() > 0 ? Builds(SlideIndex()) - 1 : 0;
    m_state = Running;
    ShowCurrent();
}

void SlideShow::First() {
    GoTo(1);
}

void SlideShow::Last() {
    GoTo(SlideCount());
}

// A slide of three builds takes two calls to reach build 2, and the third moves to the next slide
// at build 0. After the last build of the last slide, or at once in an empty deck, the state
// becomes Done with position and build unchanged.
void SlideShow::Next() {
    if (m_state == Done) {
        return;
    }
    if (SlideCount() > 0 && m_build + 1 < Builds(SlideIndex())) {
        ++m_build;
        m_state = Running;
        ShowCurrent();
    } else if (m_position >= SlideCount()) {
        m_state = Done;
        ShowCurrent();
    } else {
        GoTo(m_position + 1);
    }
}

// Back through the builds of the slide, then to the previous slide as it
// stands fully built.
void SlideShow::Previous() {
    if (m_state != Done && m_build > 0) {
        --m_build;
        m_state = Running;
        ShowCurrent();
        return;
    }
    // From Done the position is not lowered, because Next left it on the slide the show ended at.
    GoTo(m_state == Done ? m_position : m_position - 1, true);
}

bool SlideShow::SetState(int state) {
    if (state < Running || state > Done) {
        return false;
    }
    m_state = state;
    ShowCurrent();
    return true;
}

// The window object is destroyed only as a window and stays in m_screen, since this may be running
// inside that window's own key or click handler. The listener is called directly, as there is
// nothing left to draw.
void SlideShow::Exit() {
    m_pictures.reset();
    if (m_screen) {
        m_screen->DestroyWindow();
    }
    Shown();
}

void SlideShow::Activate() {
    if (IsOpen()) {
        ++m_activations;
        m_screen->BringWindowToTop();
        m_screen->SetFocus();
    }
}

void SlideShow::OnKey(int key) {
    switch (key) {
        case ui::VK_RIGHT:
        case ui::VK_DOWN:
        case ui::VK_SPACE:
        case ui::VK_NEXT:
        case 'N':
            OnClick();
            break;
        case ui::VK_LEFT:
        case ui::VK_UP:
        case ui::VK_PRIOR:
        case ui::VK_BACK:
        case 'P':
            Previous();
            break;
        case ui::VK_HOME:
            First();
            break;
        case ui::VK_END:
            Last();
            break;
        case 'B':
        case 'W': {
            // The same key again returns to Running, while the other key switches shades directly:
            // B then W goes from black to white. The end screen ignores both.
            const int shade = key == 'B' ? BlackScreen : WhiteScreen;
            if (m_state != Done) {
                SetState(m_state == shade ? Running : shade);
            }
            break;
        }
        case ui::VK_ESCAPE:
            Exit();
            break;
        default:
            break;
    }
}

// On the end screen a click (or the next key) leaves the show.
void SlideShow::OnClick() {
    if (m_state == Done) {
        Exit();
    } else {
        Next();
    }
}

void SlideShow::ShowCurrent() {
    DrawCurrent();
    Shown();
}

void SlideShow::Shown() {
    if (m_shown) {
        // Calling a copy keeps the function alive even if the listener replaces m_shown through
        // OnShown while it runs.
        const std::function<void()> shown = m_shown;
        shown();
    }
}

void SlideShow::DrawCurrent() {
    if (!IsOpen()) {
        return;
    }
    if (m_state == Done || SlideCount() == 0) {
        m_screen->SetContent(kEndText, "", ui::Screen::Shade::Content);
        return;
    }
    const SlideContent& slide = (*m_presentation->slides)[static_cast<std::size_t>(SlideIndex())];
    std::string title;
    // Only top-level shapes are searched, and the first title with a text frame wins. Later titles
    // appear nowhere, because CollectBody skips them too.
    for (const ShapeContent& shape : slide.shapes) {
        if (shape.isTitle && shape.hasTextFrame) {
            title = ScreenText(shape.text);
            break;
        }
    }
    std::string body;
    CollectBody(slide.shapes, body);
    ui::Screen::Shade shade = m_state == BlackScreen   ? ui::Screen::Shade::Black
                              : m_state == WhiteScreen ? ui::Screen::Shade::White
                                                       : ui::Screen::Shade::Content;
    std::string note;
    std::shared_ptr<const ui::Image> picture = CurrentPicture(note);
    // An empty note with no picture means the page is still being drawn. Black covers that gap, so
    // the text does not flash up before the picture.
    if (m_pictures && !picture && note.empty() && shade == ui::Screen::Shade::Content) {
        shade = ui::Screen::Shade::Black;  // for the moment the page takes to draw
    }
    m_screen->SetContent(title, body, shade, std::move(picture), note);
}

// A null picture with an empty note means either that there is no PDF or that the page is pending.
// The window must be open, as its pixel size is read here.
std::shared_ptr<const ui::Image> SlideShow::CurrentPicture(std::string& note) {
    if (!m_pdf) {
        return nullptr;
    }
    if (m_pdf->GetStatus() != SlidePdf::Status::Ready) {
        // Dropping the pictures makes the next ready PDF start afresh with its own path, and keeps
        // DrawCurrent from blacking out the text.
        m_pictures.reset();
        note = "Slides drawn as text: " + m_pdf->Reason() + ".";
        return nullptr;
    }
    if (!m_pictures) {
        m_pictures = std::make_unique<SlidePictures>(m_desktop->Loop(), m_pdf->Path(),
                                                     [this] { ShowCurrent(); });
    }
    // Asked on each drawing with the current size, so a resize requests the page anew through
    // ShowCurrent.
    m_pictures->Want(Page(), m_firstPages.back(), m_screen->GetPixelSize());
    std::shared_ptr<const ui::Image> picture = m_pictures->Picture(Page());
    if (!picture && !m_pictures->Failure(Page()).empty()) {
        note = "Slides drawn as text: " + m_pictures->Failure(Page()) + ".";
    }
    return picture;
}

}  // namespace slideshow
