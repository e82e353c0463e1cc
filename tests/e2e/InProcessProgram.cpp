/*
 * Drives the program from inside its own event loop: a 10 ms timer, started before InitInstance,
 * first answers an open message box or file dialog and otherwise runs the test's step. Modal
 * dialogs run nested loops, so the ticks still arrive while one is open. Steps act through the
 * click helpers, which map window objects to Qt widgets.
 */
#include "e2e/InProcessProgram.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QTest>
#include <QTimer>

#include "app/CRemoteApp.h"
#include "app/CRemoteDlg.h"
#include "app/SystemPlatform.h"
#include "qt/QtTabWidget.h"
#include "resources/ResourceIds.h"
#include "ui/TabControl.h"

void InProcessProgram::SetUpTestSuite() {
    // Qt reads this when the QApplication, a fixture member, is constructed, so it must be set
    // before any fixture exists.
    qputenv("QT_QPA_PLATFORM", "offscreen");
}

InProcessProgram::InProcessProgram() {
    QApplication::setQuitOnLastWindowClosed(false);
    // Deskwand's own jukebox, whatever players a session bus of the machine has.
    settings.WriteProfileString("Options", "JukeboxPlayer", "builtin");
}

void InProcessProgram::RunProgram(const std::function<bool(CRemoteDlg&)>& step) {
    int elapsed = 0;
    bool stepping = true;
    QTimer ticks;
    QObject::connect(&ticks, &QTimer::timeout, [&] {
        // An answered dialog may still be open on the next tick; without this wait its text would
        // be noted twice.
        if (answer.StillOpen()) {
            return;
        }
        QWidget* modal = QApplication::activeModalWidget();
        if (auto* box = qobject_cast<QMessageBox*>(modal)) {
            boxes.push_back(box->text().toStdString());
            box->accept();
            answer.Answered(*box, QDialog::Accepted);
            return;
        }
        if (auto* dialog = qobject_cast<QFileDialog*>(modal)) {
            if (filesToChoose.empty()) {
                dialog->reject();
                answer.Answered(*dialog, QDialog::Rejected);
                return;
            }
            answer.ChooseFile(*dialog, QString::fromStdString(filesToChoose.front()));
            filesToChoose.pop_front();
            return;
        }
        CRemoteDlg* main = MainWindow();
        if (stepping && main != nullptr) {
            // A finished step is not called again, but the ticks go on, to answer boxes shown
            // during the close.
            stepping = !step(*main);
        }
        // Ticks that returned above are not counted: the limit is 6000 counted ticks of 10 ms,
        // which dialogs extend.
        if (++elapsed * 10 >= kWatchdogMs && main != nullptr) {
            watchdogFired = true;
            main->EndDialog(ui::IDCANCEL);
        }
    });
    ticks.start(10);
    SystemPlatform platform;
    CRemoteApp remote(desktop, settings, hotSyncKey, platform);
    remote.InitInstance();
}

CRemoteDlg* InProcessProgram::MainWindow() const {
    for (QWidget* widget : QApplication::topLevelWidgets()) {
        if (auto* main = dynamic_cast<CRemoteDlg*>(host.WindowAt(widget))) {
            return main->Exists() ? main : nullptr;
        }
    }
    return nullptr;
}

void InProcessProgram::Click(ui::Window* control) {
    QWidget* widget = control != nullptr ? host.WidgetOf(*control) : nullptr;
    ASSERT_NE(widget, nullptr);
    QTest::mouseClick(widget, Qt::LeftButton);
}

void InProcessProgram::ClickTab(CRemoteDlg& main, int index) {
    auto* tabs = main.Item<ui::TabControl>(resources::IDC_TAB);
    auto* widget = dynamic_cast<qt::QtTabWidget*>(host.WidgetOf(*tabs));
    ASSERT_NE(widget, nullptr);
    for (int i = 0; i < tabs->GetItemCount(); ++i) {
        // The item data decides, as position and page index can differ: with two tabs, page 2 sits
        // at position 0 or 1.
        if (tabs->GetItemData(i) == resources::IDD_POWERPOINT + index) {
            QTest::mouseClick(&widget->Bar(), Qt::LeftButton, {},
                              widget->Bar().tabRect(i).center());
            return;
        }
    }
    ADD_FAILURE() << "no tab for page " << index;
}
