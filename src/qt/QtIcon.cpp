/*
 * Supplies icons from the program's own XPM resources by id, and from the desktop theme by name
 * with the widget style as fallback. A failed lookup gives a null pixmap or icon.
 */
#include "qt/QtIcon.h"

#include <QApplication>
#include <QStyle>
#include <array>
#include <utility>

#include "resources/Icon.h"
#include "resources/ResourceIds.h"

namespace qt {

QPixmap IconPixmap(int resourceId) {
    const std::span<const char* const> xpm = resources::IconXpm(resourceId);
    // An empty span has no XPM lines to parse, so it must not reach the pixmap's constructor.
    return xpm.empty() ? QPixmap() : QPixmap(xpm.data());
}

QIcon AppIcon() {
    return QIcon(IconPixmap(resources::IDR_MAINFRAME));
}

QIcon ThemeIcon(const QString& name) {
    if (QIcon::hasThemeIcon(name)) {
        return QIcon::fromTheme(name);
    }
    // A desktop without an icon theme still has transport buttons that
    // look like transport buttons.
    static constexpr std::array<std::pair<const char*, QStyle::StandardPixmap>, 7> kMedia = {{
        {"media-playback-start", QStyle::SP_MediaPlay},
        {"media-playback-pause", QStyle::SP_MediaPause},
        {"media-playback-stop", QStyle::SP_MediaStop},
        {"media-skip-backward", QStyle::SP_MediaSkipBackward},
        {"media-skip-forward", QStyle::SP_MediaSkipForward},
        {"media-seek-backward", QStyle::SP_MediaSeekBackward},
        {"media-seek-forward", QStyle::SP_MediaSeekForward},
    }};
    // For example, "media-seek-forward" missing from the theme gives the style's
    // SP_MediaSeekForward, while a missing name outside the table gives a null icon.
    for (const auto& [media, standard] : kMedia) {
        if (name == QLatin1String(media) && QApplication::style() != nullptr) {
            return QApplication::style()->standardIcon(standard);
        }
    }
    return QIcon();
}

}  // namespace qt
