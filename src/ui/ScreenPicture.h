#pragma once

#include <cstdint>
#include <vector>

namespace ui {

// Pixels the host paints as they are, centred on a black screen: each one
// 0xAARRGGBB, opaque, rows top to bottom without padding.
struct ScreenPicture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
};

}  // namespace ui
