#pragma once

#include <cstddef>
#include <memory>
#include <string_view>

#include "ui/Image.h"

namespace media {

// JPEG and PNG bytes to pixels, bounded: the header's dimensions are read
// first and anything larger than the bounds is refused before a pixel is
// allocated; the result is scaled down to fit a square of the shown side.
class PictureDecoder {
public:
    static constexpr int kMaxSide = 8192;
    static constexpr std::size_t kMaxBytes = 16u << 20;

    // Nothing for what is neither, is damaged or truncated, or is too large.
    static std::shared_ptr<const ui::Image> Decode(std::string_view bytes, int shownSide);

    // Fits the image into a square of that side, the aspect kept; smaller
    // images stay as they are.
    static ui::Image ScaledToFit(const ui::Image& image, int side);

private:
    static std::shared_ptr<const ui::Image> DecodeJpeg(std::string_view bytes, int shownSide);
    static std::shared_ptr<const ui::Image> DecodePng(std::string_view bytes, int shownSide);
};

}  // namespace media
