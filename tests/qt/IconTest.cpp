// The application icon is well-formed XPM that Qt reads at its full size.
#include <gtest/gtest.h>

#include <QImage>

#include "qt/QtIcon.h"
#include "resources/Icon.h"
#include "resources/ResourceIds.h"

namespace {

// Turns the icon's XPM text into a pixmap and probes two pixels, one at the left edge that must be
// fully transparent and one further in that must be fully opaque.
TEST(IconTest, TheApplicationIconIsA32PixelImageWithATransparentBackground) {
    const QPixmap pixmap = qt::IconPixmap(resources::IDR_MAINFRAME);
    ASSERT_FALSE(pixmap.isNull()) << "the XPM text did not parse";
    EXPECT_EQ(pixmap.size(), QSize(32, 32));
    const QImage image = pixmap.toImage();
    EXPECT_EQ(qAlpha(image.pixel(0, 31)), 0);
    EXPECT_EQ(qAlpha(image.pixel(10, 15)), 255);
    EXPECT_FALSE(qt::AppIcon().isNull());
}

TEST(IconTest, UnknownIconsAreEmpty) {
    // An id without an icon gives empty text here and a null pixmap below.
    EXPECT_TRUE(resources::IconXpm(129).empty());
    EXPECT_TRUE(qt::IconPixmap(0).isNull());
}

}  // namespace
