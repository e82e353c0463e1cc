// Deskwand: the Qt application, the window layer on it, and the main window.
#include <QApplication>
#include <QStandardPaths>

#include "app/CRemoteApp.h"
#include "app/SystemPlatform.h"
#include "qt/QtEventLoop.h"
#include "qt/QtHost.h"
#include "qt/QtIcon.h"
#include "qt/settings/QtSettingsStore.h"
#include "ui/Desktop.h"

int main(int argc, char** argv) {
    // The settings store is the only configuration: Qt sees no arguments.
    int qtArgc = argc > 0 ? 1 : 0;
    QApplication app(qtArgc, argv);
    QApplication::setApplicationName(QStringLiteral("Deskwand"));
    QApplication::setWindowIcon(qt::AppIcon());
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
    CRemoteApp remote(desktop, settings, hotSyncKey, platform);
    remote.InitInstance();
    return 0;
}
