// Dialog units to pixels: each edge scaled and rounded on its own, from the
// base units of the dialog font.
#include <gtest/gtest.h>

#include <ostream>

#include <QFontMetrics>
#include <QGuiApplication>

#include "qt/DialogUnits.h"

namespace {

struct UnitsCase {
    const char* name;
    int baseX;
    int baseY;
    ui::Rect rect;
    QRect expected;
};

// Test names show the case's name, not its bytes.
void PrintTo(const UnitsCase& c, std::ostream* os) {
    *os << c.name;
}

class DialogUnitsTest : public testing::TestWithParam<UnitsCase> {};

TEST_P(DialogUnitsTest, MapsEveryEdge) {
    const qt::DialogUnits units(GetParam().baseX, GetParam().baseY);
    EXPECT_EQ(units.ToPixels(GetParam().rect), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rects, DialogUnitsTest,
    testing::Values(
        // The classic 6 x 13 base: the link kind list at 7,7 53x40.
        UnitsCase{"ClassicBase", 6, 13, {7, 7, 60, 47}, QRect(11, 11, 79, 65)},
        UnitsCase{"ExactQuarters", 8, 16, {4, 8, 12, 24}, QRect(8, 16, 16, 32)},
        UnitsCase{"Origin", 7, 13, {0, 0, 0, 0}, QRect(0, 0, 0, 0)},
        UnitsCase{"MainWindow", 7, 13, {0, 0, 236, 140}, QRect(0, 0, 413, 228)}),
    [](const testing::TestParamInfo<UnitsCase>& info) { return info.param.name; });

TEST(DialogUnitsNeighboursTest, ControlsThatTouchInUnitsTouchInPixels) {
    const qt::DialogUnits units(7, 13);
    for (int x = 0; x < 60; ++x) {
        const QRect left = units.ToPixels({x, x, x + 26, x + 24});
        const QRect right = units.ToPixels({x + 26, x + 24, x + 53, x + 50});
        EXPECT_EQ(left.right() + 1, right.left()) << "at " << x;
        EXPECT_EQ(left.bottom() + 1, right.top()) << "at " << x;
    }
}

TEST(DialogUnitsFontTest, BaseUnitsAreTheAverageAlphabetWidthAndTheHeight) {
    QFont font = QGuiApplication::font();
    font.setPixelSize(20);
    const qt::DialogUnits units = qt::DialogUnits::FromFont(font);
    const QFontMetrics metrics(font);
    const double average =
        metrics.horizontalAdvance("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz") / 52.0;
    EXPECT_NEAR(units.BaseX(), average, 0.5);
    EXPECT_EQ(units.BaseY(), metrics.height());
}

}  // namespace
