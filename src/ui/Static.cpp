/*
 * Stores font height and weight, notifying only on change; a negative height counts as 0.
 */
#include "ui/Static.h"

#include <algorithm>

namespace ui {

void Static::SetFont(int pixelHeight, bool bold) {
    pixelHeight = std::max(0, pixelHeight);
    if (pixelHeight == m_fontHeight && bold == m_bold) {
        return;
    }
    m_fontHeight = pixelHeight;
    m_bold = bold;
    Notify(Change::Font);
}

}  // namespace ui
