#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

namespace qt {

// The icon resource with that id as a pixmap; null when there is none.
QPixmap IconPixmap(int resourceId);
// The application icon, for windows and the task bar.
QIcon AppIcon();
// The desktop theme's icon of that name; for the media icons, the style's
// own where the theme has none. Null when neither has it.
QIcon ThemeIcon(const QString& name);

}  // namespace qt
