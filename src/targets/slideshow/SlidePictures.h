#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "targets/slideshow/PageRenderer.h"
#include "ui/EventLoop.h"
#include "ui/Screen.h"

namespace slideshow {

// The drawn pages of a show's PDF: the page shown and the pages either side
// of it, drawn ahead so that the next and the previous key find theirs
// ready. Nothing else is kept, so memory does not grow with the deck.
class SlidePictures {
public:
    // `changed` runs when the page shown got its picture or cannot have one.
    SlidePictures(ui::EventLoop& loop, const std::string& pdfPath, std::function<void()> changed);

    // The page shown now, of how many, at the screen's size.
    void Want(int page, int pageCount, ui::Screen::PixelSize size);
    // Null while the page is being drawn or when it cannot be.
    std::shared_ptr<const ui::Image> Picture(int page) const;
    // Why the page has no picture, once that is known; empty otherwise.
    std::string Failure(int page) const;
    // The side door: the pages kept.
    std::size_t KeptCount() const { return m_kept.size(); }

private:
    void OnRendered(PageRenderer::Result result);
    bool Near(int page) const { return page >= m_page - 1 && page <= m_page + 1; }

    std::function<void()> m_changed;
    int m_page = -1;
    int m_pageCount = 0;
    ui::Screen::PixelSize m_size;
    std::map<int, std::shared_ptr<const ui::Image>> m_kept;
    std::map<int, std::string> m_failed;
    PageRenderer m_renderer;  // last: it may deliver once built
};

}  // namespace slideshow
