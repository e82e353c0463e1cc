/*
 * Makes JPEG previews of slides that stay within a byte limit. Draw renders a page through the
 * PageDrawer and passes the picture to Encode, which tries falling qualities and then smaller
 * pictures until one fits. The encoder handle and its buffers are held by unique_ptr with
 * TurboJPEG's own release functions, so they are freed on exceptions too.
 */
#include "targets/slideshow/SlidePreview.h"

#include <turbojpeg.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>

#include "targets/slideshow/PageDrawer.h"
#include "ui/Image.h"

namespace slideshow {

namespace {

struct TurboDeleter {
    void operator()(void* handle) const { tjDestroy(handle); }
};

struct BufferDeleter {
    void operator()(unsigned char* buffer) const { tjFree(buffer); }
};

// One JPEG of the picture at the quality. The image's 0xAARRGGBB words
// lie in memory as B, G, R, A on the little-endian machines this runs on.
std::vector<std::uint8_t> Compress(tjhandle handle, const ui::Image& picture, int quality) {
    unsigned char* raw = nullptr;
    unsigned long size = 0;
    // A null buffer and a size of 0 let TurboJPEG allocate the output itself. Rows are width * 4
    // bytes without padding, and the X in the pixel format means that alpha is ignored.
    const int failed =
        tjCompress2(handle, reinterpret_cast<const unsigned char*>(picture.argb.data()),
                    picture.width, picture.width * 4, picture.height, TJPF_BGRX, &raw, &size,
                    TJSAMP_420, quality, TJFLAG_FASTDCT);
    // Takes ownership before the failure check, so that the throw below does not leak a buffer.
    const std::unique_ptr<unsigned char, BufferDeleter> buffer(raw);
    if (failed != 0) {
        throw std::runtime_error(std::string("The slide could not be made a JPEG: ") +
                                 tjGetErrorStr2(handle));
    }
    return {buffer.get(), buffer.get() + size};
}

// Each pixel the mean of a two by two square.
ui::Image Halved(const ui::Image& picture) {
    ui::Image half;
    // An odd last column or row is left out: 5 by 3 becomes 2 by 1. A side of 1 stays 1.
    half.width = std::max(1, picture.width / 2);
    half.height = std::max(1, picture.height / 2);
    half.argb.resize(static_cast<std::size_t>(half.width) * half.height);
    for (int y = 0; y < half.height; ++y) {
        for (int x = 0; x < half.width; ++x) {
            std::uint32_t sum[3] = {0, 0, 0};
            for (int dy = 0; dy < 2; ++dy) {
                for (int dx = 0; dx < 2; ++dx) {
                    // The clamp matters only for a side of 1, where the same pixel is read twice
                    // in place of one outside the picture.
                    const int sx = std::min(picture.width - 1, 2 * x + dx);
                    const int sy = std::min(picture.height - 1, 2 * y + dy);
                    const std::uint32_t p =
                        picture.argb[static_cast<std::size_t>(sy) * picture.width + sx];
                    sum[0] += (p >> 16) & 0xFF;
                    sum[1] += (p >> 8) & 0xFF;
                    sum[2] += p & 0xFF;
                }
            }
            // The sums reach at most 4 * 255 = 1020, and the division rounds down. Alpha is set to
            // opaque.
            half.argb[static_cast<std::size_t>(y) * half.width + x] =
                0xFF000000u | ((sum[0] / 4) << 16) | ((sum[1] / 4) << 8) | (sum[2] / 4);
        }
    }
    return half;
}

}  // namespace

std::vector<std::uint8_t> SlidePreview::Draw(const PageDrawer& drawer, int index, int width,
                                             std::size_t maxBytes) {
    width = std::clamp(width, 1, kMaxWidth);
    const std::shared_ptr<const ui::Image> picture =
        drawer.Render(index, ui::Screen::PixelSize{width, 2 * width});
    if (!picture) {
        return {};
    }
    return Encode(*picture, maxBytes);
}

std::vector<std::uint8_t> SlidePreview::Encode(const ui::Image& picture, std::size_t maxBytes) {
    // Compress and Halved read the pixels by width and height without checks of their own, so the
    // pixel count must match here.
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.argb.size() !=
            static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height)) {
        return {};
    }
    const std::unique_ptr<void, TurboDeleter> handle(tjInitCompress());
    if (!handle) {
        throw std::runtime_error("The slide could not be made a JPEG: no JPEG encoder");
    }
    // Good enough to read a slide's text on a phone, down to what still
    // shows its layout.
    static constexpr int kQualities[] = {80, 65, 50, 35, 20};
    ui::Image smaller;
    const ui::Image* current = &picture;
    for (;;) {
        std::vector<std::uint8_t> jpeg;
        // Goes from best to worst, so the first JPEG that fits has the highest listed quality
        // possible at this size.
        for (const int quality : kQualities) {
            jpeg = Compress(handle.get(), *current, quality);
            if (jpeg.size() <= maxBytes) {
                return jpeg;
            }
        }
        // Ends the loop for a limit that nothing meets. Halving always gets here: 1024 by 768 is
        // down to 1 by 1 after ten rounds.
        if (current->width == 1 && current->height == 1) {
            return {};  // no JPEG is that small
        }
        // From the second round on, current points at smaller itself. Halved builds its result
        // completely before the assignment replaces the pixels it read.
        smaller = Halved(*current);
        current = &smaller;
    }
}

}  // namespace slideshow
