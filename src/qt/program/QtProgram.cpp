#include "qt/program/QtProgram.h"

#include <QIcon>
#include <QStandardPaths>

#include <iostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "app/CRemoteApp.h"
#include "app/SystemPlatform.h"
#include "qt/QtIcon.h"
#include "qt/settings/QtSettingsStore.h"
#include "ui/Desktop.h"

namespace qt {

namespace {

// Qt's own event dispatcher rather than GLib's: the 50 ms poll wakes the
// program twenty times a second, and each wake-up costs less there. No part
// of the program runs a GLib main loop of its own. Set before the
// application exists, which reads it.
int QtArgc(int argc) {
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }
    return argc > 0 ? 1 : 0;
}

}  // namespace

std::variant<StartupOptions, int> QtProgram::ReadCommandLine(int argc, char** argv) {
    StartupOptions options;
    try {
        options = StartupOptions::Parse(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const std::invalid_argument& e) {
        std::cerr << "deskwand: " << e.what() << " (deskwand --help lists the options)\n";
        return 2;
    }
    if (options.bHelp) {
        std::cout << StartupOptions::Usage();
        return 0;
    }
    if (options.bVersion) {
        std::cout << "deskwand " << DESKWAND_VERSION << '\n';
        return 0;
    }
    return options;
}

QtProgram::QtProgram(int argc, char** argv)
    : m_qtArgc(QtArgc(argc)), m_app(m_qtArgc, argv), m_host(m_loop) {
    QApplication::setApplicationName(QStringLiteral("Deskwand"));
    QApplication::setApplicationVersion(QStringLiteral(DESKWAND_VERSION));
    // The desktop matches the window to its entry by this name, and the
    // entry's icon is the theme's icon of the same name.
    QApplication::setDesktopFileName(QStringLiteral(DESKWAND_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(DESKWAND_APP_ID), AppIcon()));
    // The main window's end ends the program, not the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);
}

int QtProgram::Run(ui::Host& host, StartupOptions options) {
    ui::Desktop desktop(m_loop, host);
    const QString configFolder =
        QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    QtSettingsStore settings(
        QString::fromStdString(CRemoteApp::SettingsFilePath(configFolder.toStdString())));
    // The HotSync manager's own per-user key, where it says in which folder
    // its API library (libHSAPI.so) lives; Deskwand only reads it. In the
    // file the key is the group [Software%5CU.S.%20Robotics%5CPilot%20Desktop%5CCore]
    // with the value Path=<folder>.
    QtSettingsStore hotSyncKey(configFolder + QStringLiteral("/U.S. Robotics/Pilot Desktop.conf"));
    SystemPlatform platform;
    CRemoteApp remote(desktop, settings, hotSyncKey, platform, std::move(options));
    remote.InitInstance();
    return remote.ExitInstance();
}

}  // namespace qt
