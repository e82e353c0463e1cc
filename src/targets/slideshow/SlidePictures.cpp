/*
 * Holds a small window of rendered pages around the one shown. Want moves the window and requests
 * what it lacks, OnRendered files each result as a picture or a failure, and Picture and Failure
 * look them up.
 */
#include "targets/slideshow/SlidePictures.h"

#include <vector>

namespace slideshow {

SlidePictures::SlidePictures(ui::EventLoop& loop, const std::string& pdfPath,
                             std::function<void()> changed)
    : m_changed(std::move(changed)),
      m_renderer(loop, pdfPath, [this](PageRenderer::Result result) { OnRendered(result); }) {}

void SlidePictures::Want(int page, int pageCount, ui::Screen::PixelSize size) {
    if (page == m_page && size == m_size && pageCount == m_pageCount) {
        return;
    }
    // Pictures of another size are of no use, and a page that failed gets another try at the new
    // size.
    if (!(size == m_size)) {
        m_kept.clear();
        m_failed.clear();
    }
    m_page = page;
    m_pageCount = pageCount;
    m_size = size;
    // Near measures from m_page, so the page must be updated first. Moving from 5 to 6 drops page
    // 4, keeps 5 and 6, and leaves only 7 to request.
    std::erase_if(m_kept, [this](const auto& kept) { return !Near(kept.first); });
    std::erase_if(m_failed, [this](const auto& failed) { return !Near(failed.first); });
    // The page shown first, then the next (the key pressed most), then the
    // previous one.
    std::vector<int> wanted;
    for (int candidate : {page, page + 1, page - 1}) {
        if (candidate >= 0 && candidate < pageCount && !m_kept.contains(candidate) &&
            !m_failed.contains(candidate)) {
            wanted.push_back(candidate);
        }
    }
    m_renderer.Request(std::move(wanted), size);
}

std::shared_ptr<const ui::Image> SlidePictures::Picture(int page) const {
    const auto it = m_kept.find(page);
    return it != m_kept.end() ? it->second : nullptr;
}

std::string SlidePictures::Failure(int page) const {
    const auto it = m_failed.find(page);
    return it != m_failed.end() ? it->second : std::string();
}

void SlidePictures::OnRendered(PageRenderer::Result result) {
    if (!(result.size == m_size) || !Near(result.page)) {
        return;  // asked for before the show moved on or the screen changed
    }
    if (result.picture) {
        m_kept[result.page] = std::move(result.picture);
    } else {
        m_failed[result.page] = result.failure;
    }
    // Neighbours are stored silently; Picture finds them once they are shown.
    if (result.page == m_page && m_changed) {
        m_changed();
    }
}

}  // namespace slideshow
