#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <string>
#include <vector>

#include "app/CRemoteApp.h"
#include "app/SystemPlatform.h"
#include "link/DefaultSerialPort.h"
#include "qt/settings/QtSettingsStore.h"
#include "resources/ResourceIds.h"
#include "ui/Button.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"
#include "ui/ManualEventLoop.h"
#include "ui/RecordingHost.h"

namespace {

// The program's start-up over a real settings file: the user hears of a
// damaged file once, before the main window, and the main window starts
// from the defaults.
class StartUpReportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        path = QString::fromStdString(CRemoteApp::SettingsFilePath(dir.path().toStdString()));
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
    }

    struct Run {
        std::vector<std::string> boxes;
        int windowsBeforeTheBox = -1;
        std::string comPort;
    };

    // One start of the program that ends with OK in the main window.
    Run StartAndEnd() {
        ui::ManualEventLoop loop;
        ui::RecordingHost host;
        ui::Desktop desktop(loop, host);
        QtSettingsStore settings(path);
        QtSettingsStore hotSyncKey(dir.filePath(QStringLiteral("none.conf")));
        SystemPlatform platform;
        CRemoteApp app(desktop, settings, hotSyncKey, platform);
        Run run;
        host.duringMessageBox = [&] { run.windowsBeforeTheBox = host.created; };
        loop.QueueNestedAction([&] {
            auto* main = dynamic_cast<ui::Dialog*>(desktop.GetFocus()->GetParent());
            ASSERT_NE(main, nullptr);
            run.comPort = main->GetDlgItem(resources::IDC_COMPORT)->GetWindowText();
            main->Item<ui::Button>(resources::IDOK)->Click();
        });
        app.InitInstance();
        run.boxes = host.messageBoxes;
        return run;
    }

    QTemporaryDir dir;
    QString path;
};

TEST_F(StartUpReportTest, DamagedSettingsAreSaidOnceBeforeTheMainWindow) {
    const QByteArray damaged("[Options\nComPort=ttyS9\n");
    {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }

    const Run first = StartAndEnd();
    ASSERT_EQ(first.boxes.size(), 1u);
    EXPECT_NE(first.boxes[0].find((path + QStringLiteral(".bak")).toStdString()), std::string::npos)
        << first.boxes[0];
    EXPECT_EQ(first.windowsBeforeTheBox, 0);
    // The default: this machine's first serial device.
    EXPECT_EQ(first.comPort, DefaultSerialPort());
    QFile backup(path + QStringLiteral(".bak"));
    ASSERT_TRUE(backup.open(QIODevice::ReadOnly));
    EXPECT_EQ(backup.readAll(), damaged);

    // The main window saved its panel over the fresh file.
    const Run next = StartAndEnd();
    EXPECT_TRUE(next.boxes.empty());
    EXPECT_EQ(next.comPort, DefaultSerialPort());
    EXPECT_FALSE(QFileInfo::exists(path + QStringLiteral(".bak.1")));
}

}  // namespace
