#pragma once

#include <memory>
#include <string>

#include "targets/files/FileDescriptor.h"
#include "ui/Screen.h"

namespace poppler {
class document;
}

namespace slideshow {

// Draws pages of a PDF for the screen with Poppler's own rasteriser, which
// scales a picture down line by line as it decodes it: memory follows the
// screen, not what a page claims (a 30000 by 30000 picture costs a few
// megabytes). Used by one thread; a file that cannot be read throws
// ReadFailure.
class PageDrawer {
public:
    explicit PageDrawer(const std::string& path);
    ~PageDrawer();
    PageDrawer(const PageDrawer&) = delete;
    PageDrawer& operator=(const PageDrawer&) = delete;

    int PageCount() const;
    // The page scaled to fit the size with its aspect kept, on white paper;
    // the picture is at most the size. Null when the page cannot be drawn.
    std::shared_ptr<const ui::Image> Render(int index, ui::Screen::PixelSize size) const;

private:
    targetfiles::FileDescriptor m_file;
    std::unique_ptr<poppler::document> m_document;
};

}  // namespace slideshow
