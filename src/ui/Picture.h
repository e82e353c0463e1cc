#pragma once

#include <memory>

#include "ui/Control.h"
#include "ui/Image.h"

namespace ui {

// A picture the program hands over as pixels; the host shows it scaled into
// the control with its aspect kept. Its text is its name for assistive tools.
class Picture : public Control {
public:
    WindowKind Kind() const override { return WindowKind::Picture; }

    // Shared, so the same decoded picture goes to several windows uncopied.
    void SetImage(std::shared_ptr<const Image> image);
    const std::shared_ptr<const Image>& GetImage() const { return m_image; }

private:
    std::shared_ptr<const Image> m_image;
};

}  // namespace ui
