/*
 * Derives the pixel size of dialog units from a font's measured metrics and maps template
 * rectangles with it.
 */
#include "qt/DialogUnits.h"

#include <QApplication>
#include <QFontMetrics>
#include <cmath>

namespace qt {

DialogUnits DialogUnits::FromFont(const QFont& font) {
    const QFontMetrics metrics(font);
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
    const int width = metrics.horizontalAdvance(QString::fromLatin1(kAlphabet));
    // Adding half of the 52 letters rounds to the nearest: a width of 338 gives 364 / 52 = 7, not
    // 6.
    return DialogUnits((width + 26) / 52, metrics.height());
}

QFont DialogUnits::DialogFont(const resources::DialogTemplate& dialogTemplate) {
    QFont font = QApplication::font();
    font.setPointSize(dialogTemplate.pointSize > 0 ? dialogTemplate.pointSize : 8);
    return font;
}

QRect DialogUnits::ToPixels(const ui::Rect& rect) const {
    const int left = X(rect.left);
    const int top = Y(rect.top);
    // The size is the difference of the rounded edges. With a base of 6, left 1 and right 4 map to
    // 2 and 6, so the width is 4, though X(3) is 5.
    return QRect(left, top, X(rect.right) - left, Y(rect.bottom) - top);
}

int DialogUnits::Scale(int value, int base, int divisor) {
    return static_cast<int>(
        std::lround(static_cast<double>(value) * base / static_cast<double>(divisor)));
}

}  // namespace qt
