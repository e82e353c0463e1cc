/*
 * Looks up XPM data by resource id and wraps it as a Qt pixmap or icon.
 */
#include "qt/QtIcon.h"

#include "resources/Icon.h"
#include "resources/ResourceIds.h"

namespace qt {

QPixmap IconPixmap(int resourceId) {
    const std::span<const char* const> xpm = resources::IconXpm(resourceId);
    return xpm.empty() ? QPixmap() : QPixmap(xpm.data());
}

QIcon AppIcon() {
    return QIcon(IconPixmap(resources::IDR_MAINFRAME));
}

}  // namespace qt
