#pragma once

#include <QFont>
#include <QRect>

#include "resources/DialogTemplate.h"
#include "ui/Rect.h"

namespace qt {

// Dialog units to pixels, the usual way: a horizontal unit is a quarter of
// the dialog font's average character width, a vertical one an eighth of
// its height. Each edge is mapped on its own and rounded, so neighbouring
// controls that touch in dialog units touch in pixels too.
class DialogUnits {
public:
    DialogUnits() = default;
    DialogUnits(int baseX, int baseY) : m_baseX(baseX), m_baseY(baseY) {}

    static DialogUnits FromFont(const QFont& font);
    // The font a template asks for is not on this system: the application's
    // own font at the template's point size. The units follow that font, so
    // the labels keep the room the template gives them.
    static QFont DialogFont(const resources::DialogTemplate& dialogTemplate);

    int BaseX() const { return m_baseX; }
    int BaseY() const { return m_baseY; }
    int X(int units) const { return Scale(units, m_baseX, 4); }
    int Y(int units) const { return Scale(units, m_baseY, 8); }
    QRect ToPixels(const ui::Rect& rect) const;

private:
    static int Scale(int value, int base, int divisor);

    int m_baseX = 6;
    int m_baseY = 13;
};

}  // namespace qt
