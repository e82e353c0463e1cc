#pragma once

#include <gtest/gtest.h>

#include <QApplication>
#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "e2e/WatchedHost.h"
#include "qt/ModalAnswer.h"
#include "qt/QtEventLoop.h"
#include "qt/QtHost.h"
#include "qt/settings/QtSettingsStore.h"
#include "support/TempFolder.h"
#include "ui/Desktop.h"

class CRemoteDlg;
namespace ui {
class Window;
}

// The application object as the program runs it (the Qt host, the settings
// files, the start-up services) on the offscreen platform, driven through
// its widgets from inside its own loop.
class InProcessProgram : public testing::Test {
public:
    // Long enough for any of these runs, short enough to end a stuck one.
    static constexpr int kWatchdogMs = 60000;

protected:
    static void SetUpTestSuite();
    InProcessProgram();

    // Runs the program's main window with step() called every 10 ms from
    // inside its loop until step() returns true; the watchdog ends a stuck
    // run. Message boxes are dismissed and noted; file dialogs are answered
    // from filesToChoose (cancelled when it is empty).
    void RunProgram(const std::function<bool(CRemoteDlg&)>& step);
    // The main window while it runs: the window of a top-level widget.
    CRemoteDlg* MainWindow() const;
    // A click with the mouse on the control's widget.
    void Click(ui::Window* control);
    // A click on the tab of the application page with that index.
    void ClickTab(CRemoteDlg& main, int index);

    int argc = 1;
    char name[4] = "e2e";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
    qt::QtEventLoop loop;
    qt::QtHost host{loop};
    WatchedHost watched{host};
    ui::Desktop desktop{loop, watched};
    fixtures::TempFolder folder;
    QtSettingsStore settings{QString::fromStdString(folder.File("Deskwand.conf").string())};
    QtSettingsStore hotSyncKey{QString::fromStdString(folder.File("Pilot Desktop.conf").string())};

    ModalAnswer answer;
    std::deque<std::string> filesToChoose;
    std::vector<std::string> boxes;
    bool watchdogFired = false;
};
