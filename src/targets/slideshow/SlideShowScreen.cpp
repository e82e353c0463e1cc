#include "targets/slideshow/SlideShowScreen.h"

#include "targets/slideshow/SlideShow.h"

namespace slideshow {

// The local reference keeps the show, and with it this window object, alive
// while a key that ends the show is handled.
void SlideShowScreen::OnKey(int key) {
    if (std::shared_ptr<SlideShow> show = m_show.lock()) {
        show->OnKey(key);
    }
}

void SlideShowScreen::OnClick() {
    if (std::shared_ptr<SlideShow> show = m_show.lock()) {
        show->OnClick();
    }
}

}  // namespace slideshow

namespace slideshow {

void SlideShowScreen::OnPixelSize() {
    if (std::shared_ptr<SlideShow> show = m_show.lock()) {
        show->OnPixelSize();
    }
}

}  // namespace slideshow
