// Build-time tool: the program's own icon as PNG files for the icon theme,
// one per size, so that the theme's icons and the window's built-in icon
// are one drawing. Usage: deskwand-icon-png FOLDER NAME SIZE...; writes
// FOLDER/SIZExSIZE/apps/NAME.png for each size.
#include <QByteArray>
#include <QDir>
#include <QImage>
#include <QString>

#include <iostream>

#include "resources/Icon.h"
#include "resources/ResourceIds.h"

namespace {

// Grown by whole pixels first, so that the drawing's edges stay sharp, then
// smoothed down to the size.
QImage Rendered(const QImage& icon, int size) {
    const int factor = (size + icon.width() - 1) / icon.width();
    QImage grown = icon.scaled(icon.width() * factor, icon.height() * factor, Qt::KeepAspectRatio,
                               Qt::FastTransformation);
    if (grown.width() == size) {
        return grown;
    }
    return grown.scaled(size, size, Qt::KeepAspectRatio, Qt::SmoothTransformation);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) {
        std::cerr << "usage: deskwand-icon-png FOLDER NAME SIZE...\n";
        return 2;
    }
    const auto xpm = resources::IconXpm(resources::IDR_MAINFRAME);
    const QImage icon = QImage(xpm.data()).convertToFormat(QImage::Format_ARGB32);
    if (icon.isNull()) {
        std::cerr << "deskwand-icon-png: the icon does not parse\n";
        return 1;
    }
    const QString folder = QString::fromLocal8Bit(argv[1]);
    const QString name = QString::fromLocal8Bit(argv[2]);
    for (int i = 3; i < argc; ++i) {
        const int size = QByteArray(argv[i]).toInt();
        const QString apps = QStringLiteral("%1/%2x%2/apps").arg(folder).arg(size);
        const QString file = QStringLiteral("%1/%2.png").arg(apps, name);
        if (size <= 0 || !QDir().mkpath(apps) || !Rendered(icon, size).save(file, "PNG")) {
            std::cerr << "deskwand-icon-png: cannot write " << file.toStdString() << '\n';
            return 1;
        }
    }
    return 0;
}
