#pragma once

#include <memory>

#include "targets/slideshow/PresentationContent.h"
#include "targets/slideshow/SlideShowScreen.h"
#include "ui/Desktop.h"

namespace slideshow {

// One running slide show: where it is, in what state, and its window. The
// view's calls and the presenter's keys both act here.
class SlideShow : public std::enable_shared_from_this<SlideShow> {
public:
    // The slide show view states.
    enum State { Running = 1, Paused = 2, BlackScreen = 3, WhiteScreen = 4, Done = 5 };

    explicit SlideShow(std::shared_ptr<const PresentationContent> presentation);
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
    int SlideCount() const { return static_cast<int>(m_presentation->slides.size()); }
    int Position() const { return m_position; }
    int GetState() const { return m_state; }
    // The index (from 0) of the slide being shown.
    int SlideIndex() const { return m_position - 1; }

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

    // The side door: the window (null once closed) and how often it was
    // brought to the front.
    SlideShowScreen* Screen() const { return IsOpen() ? m_screen.get() : nullptr; }
    int Activations() const { return m_activations; }

private:
    void GoTo(int position);
    void ShowCurrent();

    std::shared_ptr<const PresentationContent> m_presentation;
    std::unique_ptr<SlideShowScreen> m_screen;
    int m_position = 1;
    int m_state = Running;
    int m_activations = 0;
};

}  // namespace slideshow
