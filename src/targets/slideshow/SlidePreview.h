#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "ui/Screen.h"

namespace slideshow {

class PageDrawer;

// A slide as a phone shows it below its notes: drawn at the phone's width
// and sent as a JPEG small enough for a slow link.
class SlidePreview {
public:
    static constexpr std::size_t kMaxBytes = 100 * 1024;
    // Wider than any phone; a width asked for beyond it is drawn at it.
    static constexpr int kMaxWidth = 2048;

    // The page at the width, its aspect kept (a tall page at most twice as
    // tall as wide), as a JPEG of at most maxBytes; empty when the page
    // cannot be drawn.
    static std::vector<std::uint8_t> Draw(const PageDrawer& drawer, int index, int width,
                                          std::size_t maxBytes = kMaxBytes);

    // The picture as a JPEG of at most maxBytes: the quality is lowered
    // until it fits, and where even the lowest does not, the picture is
    // halved until it does. Empty for an empty picture.
    static std::vector<std::uint8_t> Encode(const ui::Image& picture,
                                            std::size_t maxBytes = kMaxBytes);
};

}  // namespace slideshow
