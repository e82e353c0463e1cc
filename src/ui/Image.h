#pragma once

#include <cstdint>
#include <vector>

namespace ui {

// Pixels as the program hands them to a picture: rows top to bottom, one
// 0xAARRGGBB word a pixel.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> argb;

    bool Empty() const { return width <= 0 || height <= 0; }
    bool operator==(const Image&) const = default;
};

}  // namespace ui
