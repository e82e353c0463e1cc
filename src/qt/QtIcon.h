#pragma once

#include <QIcon>
#include <QPixmap>

namespace qt {

// The icon resource with that id as a pixmap; null when there is none.
QPixmap IconPixmap(int resourceId);
// The application icon, for windows and the task bar.
QIcon AppIcon();

}  // namespace qt
