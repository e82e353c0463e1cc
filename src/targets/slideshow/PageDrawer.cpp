/*
 * Turns one PDF page into an opaque ARGB picture that fits a given pixel size. The constructor
 * loads the document through the descriptor it opened and throws ReadFailure on a refusal, a
 * locked or unreadable document or too many pages, so Render can rely on a loaded one. Render then
 * measures the page, derives one scale for both axes and copies the raster out row by row.
 */
#include "targets/slideshow/PageDrawer.h"

#include <cpp/poppler-document.h>
#include <cpp/poppler-image.h>
#include <cpp/poppler-page-renderer.h>
#include <cpp/poppler-page.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "targets/files/RegularFile.h"
#include "targets/slideshow/PdfDocument.h"
#include "targets/slideshow/ReadFailure.h"

namespace slideshow {

PageDrawer::PageDrawer(const std::string& path) {
    targetfiles::RegularFile::Opened opened = targetfiles::RegularFile::Open(path);
    if (!opened.fd.IsOpen()) {
        throw ReadFailure(opened.refusal);
    }
    m_file = std::move(opened.fd);
    // The file opened above, by its descriptor's name: never a file put in
    // its place since.
    m_document.reset(
        poppler::document::load_from_file("/proc/self/fd/" + std::to_string(m_file.Get())));
    if (!m_document || m_document->is_locked()) {
        throw ReadFailure("it is no PDF that can be read (damaged, cut short or locked)");
    }
    if (PageCount() > PdfDocument::kMaxPages) {
        throw ReadFailure("the PDF has too many pages");
    }
}

// Defined here because the header merely declares poppler::document, and unique_ptr needs the full
// type to delete it.
PageDrawer::~PageDrawer() = default;

int PageDrawer::PageCount() const {
    return m_document->pages();
}

std::shared_ptr<const ui::Image> PageDrawer::Render(int index, ui::Screen::PixelSize size) const {
    const std::unique_ptr<poppler::page> page(m_document->create_page(index));
    if (!page || size.width <= 0 || size.height <= 0) {
        return nullptr;
    }
    const poppler::rectf box = page->page_rect();
    double pageWidth = box.width();
    double pageHeight = box.height();
    const poppler::page::orientation_enum turn = page->orientation();
    // A quarter turn swaps the sides of the page box: 600 by 800 is fitted as 800 by 600.
    if (turn == poppler::page::landscape || turn == poppler::page::seascape) {
        std::swap(pageWidth, pageHeight);
    }
    // Written as negated comparisons so that NaN is refused as well.
    if (!(pageWidth > 0) || !(pageHeight > 0) || !std::isfinite(pageWidth) ||
        !std::isfinite(pageHeight)) {
        return nullptr;
    }
    // The picture never exceeds the screen, whatever size the page claims.
    const double scale = std::min(size.width / pageWidth, size.height / pageHeight);
    poppler::page_renderer renderer;
    renderer.set_render_hint(poppler::page_renderer::antialiasing);
    renderer.set_render_hint(poppler::page_renderer::text_antialiasing);
    renderer.set_image_format(poppler::image::format_argb32);
    // PDF units are 1/72 inch, so 72 dpi gives one pixel per unit. A 720 by 540 page on 1920 by
    // 1080 scales by min(2.67, 2) = 2: 144 dpi, 1440 by 1080.
    const poppler::image image = renderer.render_page(page.get(), 72 * scale, 72 * scale);
    if (!image.is_valid() || image.width() <= 0 || image.height() <= 0) {
        return nullptr;
    }
    auto picture = std::make_shared<ui::Image>();
    // Should rounding make the raster a pixel larger than asked, the excess is cut off.
    picture->width = std::min(image.width(), size.width);
    picture->height = std::min(image.height(), size.height);
    picture->argb.resize(static_cast<std::size_t>(picture->width) *
                         static_cast<std::size_t>(picture->height));
    const char* data = image.const_data();
    for (int y = 0; y < picture->height; ++y) {
        // Rows are stepped by the image's own stride, which may exceed width times four.
        const auto* row = data + static_cast<std::ptrdiff_t>(y) * image.bytes_per_row();
        std::uint32_t* out = picture->argb.data() + static_cast<std::size_t>(y) * picture->width;
        std::memcpy(out, row, static_cast<std::size_t>(picture->width) * 4);
        for (int x = 0; x < picture->width; ++x) {
            out[x] |= 0xFF000000u;
        }
    }
    return picture;
}

}  // namespace slideshow
