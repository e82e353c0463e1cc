#pragma once

#include <functional>
#include <memory>

#include "targets/slideshow/PresentationContent.h"
#include "targets/slideshow/SlidePdf.h"
#include "targets/slideshow/SlidePictures.h"
#include "targets/slideshow/SlideShowScreen.h"
#include "ui/Desktop.h"

namespace slideshow {

// One running slide show: where it is, in what state, and its window. The
// view's calls and the presenter's keys both act here. A slide shows its
// page of the deck's PDF once there is one, and its text until then; a
// slide of several pages steps through them as its builds.
class SlideShow : public std::enable_shared_from_this<SlideShow> {
public:
    // The slide show view states.
    enum State { Running = 1, Paused = 2, BlackScreen = 3, WhiteScreen = 4, Done = 5 };

    // Without a PDF the slides are drawn as text.
    SlideShow(std::shared_ptr<const PresentationContent> presentation,
              std::shared_ptr<SlidePdf> pdf = nullptr);
    ~SlideShow();
    SlideShow(const SlideShow&) = delete;
    SlideShow& operator=(const SlideShow&) = delete;

    // Opens the full-screen window on the first slide, or, when it is open
    // already, starts over from the first slide.
    void Run(ui::Desktop& desktop);
    bool IsOpen() const;

    const std::shared_ptr<const PresentationContent>& Presentation() const {
        return m_presentation;
    }
    int SlideCount() const { return static_cast<int>(m_presentation->slides->size()); }
    int Position() const { return m_position; }
    int GetState() const { return m_state; }
    // The index (from 0) of the slide being shown.
    int SlideIndex() const { return m_position - 1; }
    // The build of the slide being shown, from 0.
    int Build() const { return m_build; }
    // The page of the deck's PDF being shown, from 0.
    int Page() const;
    // The first page of the slide with that index (from 0).
    int FirstPage(int slideIndex) const {
        return m_firstPages[static_cast<std::size_t>(slideIndex)];
    }
    // Where the pictures come from; null when the slides are drawn as text.
    const SlidePdf* Pdf() const { return m_pdf.get(); }
    // Runs after every change of what the window shows, and when it closes.
    void OnShown(std::function<void()> shown) { m_shown = std::move(shown); }

    void First();
    void Last();
    void Next();      // past the last slide: Done, the position stays
    void Previous();  // from Done: back to the last slide
    // False for a value that is no state.
    bool SetState(int state);
    void Exit();      // closes the window
    void Activate();  // brings the window to the front

    // The presenter, in the show window.
    void OnKey(int key);
    void OnClick();
    // The window's size changed: the slides are drawn again for it.
    void OnPixelSize() { ShowCurrent(); }

    // The side door: the window (null once closed) and how often it was
    // brought to the front.
    SlideShowScreen* Screen() const { return IsOpen() ? m_screen.get() : nullptr; }
    int Activations() const { return m_activations; }
    // The drawn pages, while the PDF is in use.
    const SlidePictures* Pictures() const { return m_pictures.get(); }

private:
    void GoTo(int position, bool lastBuild = false);
    void ShowCurrent();
    void DrawCurrent();
    void Shown();
    int Builds(int slideIndex) const;
    // The slide's picture, or why it is drawn as text (empty while it is
    // being drawn).
    std::shared_ptr<const ui::Image> CurrentPicture(std::string& note);

    std::shared_ptr<const PresentationContent> m_presentation;
    std::shared_ptr<SlidePdf> m_pdf;
    std::vector<int> m_firstPages;  // of each slide, and the page count last
    ui::Desktop* m_desktop = nullptr;
    std::unique_ptr<SlidePictures> m_pictures;
    std::unique_ptr<SlideShowScreen> m_screen;
    std::function<void()> m_shown;
    int m_position = 1;
    int m_build = 0;
    int m_state = Running;
    int m_activations = 0;
};

}  // namespace slideshow
