// Deskwand: the Qt application, the window layer on it, and the main window.
#include <QApplication>

#include "qt/QtEventLoop.h"
#include "qt/QtHost.h"
#include "qt/QtIcon.h"
#include "resources/ResourceIds.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"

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

    ui::Dialog dlg(resources::IDD_REMOTE, desktop);
    dlg.DoModal();
    return 0;
}
