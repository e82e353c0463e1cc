#include "targets/slideshow/SlidePreview.h"

#include <gtest/gtest.h>
#include <turbojpeg.h>

#include <cstdint>
#include <ostream>
#include <random>
#include <vector>

#include "support/PdfFixture.h"
#include "support/TempFolder.h"
#include "targets/slideshow/PageDrawer.h"
#include "ui/Image.h"

namespace {

using slideshow::SlidePreview;

struct Decoded {
    int width = 0;
    int height = 0;
};

// The JPEG's size as a decoder reads it; zero when it is no JPEG.
Decoded Decode(const std::vector<std::uint8_t>& jpeg) {
    Decoded decoded;
    tjhandle handle = tjInitDecompress();
    int subsampling = 0;
    int colours = 0;
    if (tjDecompressHeader3(handle, jpeg.data(), jpeg.size(), &decoded.width, &decoded.height,
                            &subsampling, &colours) != 0) {
        decoded = {};
    }
    tjDestroy(handle);
    return decoded;
}

ui::Image Picture(int width, int height, bool noise) {
    ui::Image picture{width, height, {}};
    picture.argb.resize(static_cast<std::size_t>(width) * height);
    std::mt19937 random(7);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            picture.argb[static_cast<std::size_t>(y) * width + x] =
                0xFF000000u |
                (noise ? random() & 0xFFFFFFu
                       : (static_cast<std::uint32_t>(x * 255 / width) << 16) | 0x4080u);
        }
    }
    return picture;
}

struct EncodeCase {
    const char* name;
    int width;
    int height;
    bool noise;
    bool keepsItsSize;
};

void PrintTo(const EncodeCase& c, std::ostream* os) {
    *os << c.name;
}

class SlidePreviewEncodeTest : public testing::TestWithParam<EncodeCase> {};

// Noise is the worst a slide can be for JPEG: no quality brings a picture
// of it this big under the bound, only a smaller picture does.
const EncodeCase kEncode[] = {
    {"PlainSlideAtAPhonesWidth", 1080, 810, false, true},
    {"NoiseAtAPhonesWidth", 1080, 810, true, false},
    {"NoiseAtTheWidestAndTallest", SlidePreview::kMaxWidth, 2 * SlidePreview::kMaxWidth, true,
     false},
    {"OnePixel", 1, 1, true, true},
};

TEST_P(SlidePreviewEncodeTest, IsAJpegWithinTheBound) {
    const EncodeCase& c = GetParam();
    const std::vector<std::uint8_t> jpeg =
        SlidePreview::Encode(Picture(c.width, c.height, c.noise));
    ASSERT_FALSE(jpeg.empty());
    EXPECT_LE(jpeg.size(), SlidePreview::kMaxBytes);
    const Decoded decoded = Decode(jpeg);
    if (c.keepsItsSize) {
        EXPECT_EQ(decoded.width, c.width);
        EXPECT_EQ(decoded.height, c.height);
    } else {
        EXPECT_GT(decoded.width, 0);
        EXPECT_LT(decoded.width, c.width);
        // The aspect is kept as the picture is halved.
        EXPECT_NEAR(static_cast<double>(decoded.height) / decoded.width,
                    static_cast<double>(c.height) / c.width, 0.01);
    }
}

INSTANTIATE_TEST_SUITE_P(Pictures, SlidePreviewEncodeTest, testing::ValuesIn(kEncode),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SlidePreviewTest, AnEmptyOrInconsistentPictureGivesNoJpeg) {
    EXPECT_TRUE(SlidePreview::Encode(ui::Image{}).empty());
    EXPECT_TRUE(SlidePreview::Encode(ui::Image{10, 10, {0xFF000000u}}).empty());
}

TEST(SlidePreviewTest, ASlideIsDrawnAtThePhonesWidthWithItsAspect) {
    const fixtures::TempFolder folder;
    const auto path = folder.File("talk.pdf");
    fixtures::WritePdf(path, {{"a", "One", "", 0x3366CC}, {"b", "Two", "", 0xCC6633}});
    const slideshow::PageDrawer drawer(path.string());

    const Decoded atPhone = Decode(SlidePreview::Draw(drawer, 1, 360));
    EXPECT_EQ(atPhone.width, 360);
    EXPECT_EQ(atPhone.height, 270);
    // A width no phone has is drawn at the widest.
    EXPECT_EQ(Decode(SlidePreview::Draw(drawer, 0, 1 << 30)).width, SlidePreview::kMaxWidth);
    EXPECT_EQ(Decode(SlidePreview::Draw(drawer, 0, -5)).width, 1);
    // No such page.
    EXPECT_TRUE(SlidePreview::Draw(drawer, 2, 360).empty());
}

}  // namespace
