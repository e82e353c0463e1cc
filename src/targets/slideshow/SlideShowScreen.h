#pragma once

#include <memory>

#include "ui/Screen.h"

namespace slideshow {

class SlideShow;

// The slide show window: hands the presenter's keys and clicks to its show.
class SlideShowScreen : public ui::Screen {
public:
    explicit SlideShowScreen(std::weak_ptr<SlideShow> show) : m_show(std::move(show)) {}

    void OnKey(int key) override;
    void OnClick() override;
    void OnPixelSize() override;

private:
    std::weak_ptr<SlideShow> m_show;
};

}  // namespace slideshow
