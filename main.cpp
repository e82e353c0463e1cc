// Deskwand: the command line, the Qt application, the window layer on it,
// and the main window.
#include <QApplication>
#include <QIcon>
#include <QStandardPaths>

#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/CRemoteApp.h"
#include "app/StartupOptions.h"
#include "app/SystemPlatform.h"
#include "qt/QtEventLoop.h"
#include "qt/QtHost.h"
#include "qt/QtIcon.h"
#include "qt/settings/QtSettingsStore.h"
#include "ui/Desktop.h"

int main(int argc, char** argv) {
    // The options are read before Qt starts, so --help and a bad option
    // need no display.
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

    // Qt's own event dispatcher rather than GLib's: the 50 ms poll wakes the
    // program twenty times a second, and each wake-up costs less there. No
    // part of the program runs a GLib main loop of its own.
    if (!qEnvironmentVariableIsSet("QT_NO_GLIB")) {
        qputenv("QT_NO_GLIB", "1");
    }

    // Qt sees no arguments: they were ours.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Deskwand"));
    QApplication::setApplicationVersion(QStringLiteral(DESKWAND_VERSION));
    // The desktop matches the window to its entry by this name, and the
    // entry's icon is the theme's icon of the same name.
    QApplication::setDesktopFileName(QStringLiteral(DESKWAND_APP_ID));
    QApplication::setWindowIcon(QIcon::fromTheme(QStringLiteral(DESKWAND_APP_ID), qt::AppIcon()));
    // The main window's end ends the program, not the last window closed.
    QApplication::setQuitOnLastWindowClosed(false);

    qt::QtEventLoop loop;
    qt::QtHost host(loop);
    ui::Desktop desktop(loop, host);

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
