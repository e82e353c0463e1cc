#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QMessageBox>
#include <QTest>
#include <QTimer>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "app/CRemoteDlg.h"
#include "app/RegisterTargets.h"
#include "automation/ObjectRegistry.h"
#include "pages/CControlPage.h"
#include "pages/FrameText.h"
#include "pages/OpenKeyMapDialog.h"
#include "pages/RecordingPageOwner.h"
#include "pages/ScriptedPage.h"
#include "qt/ModalAnswer.h"
#include "qt/QtEventLoop.h"
#include "qt/QtHost.h"
#include "resources/ResourceIds.h"
#include "ui/Desktop.h"
#include "ui/MemorySettingsStore.h"
#include "ui/TabControl.h"

namespace {

using namespace resources;

// Long enough for any of these runs, short enough to end a stuck one.
constexpr int kWatchdogMs = 60000;

// One offscreen application for each test, with the Qt host on it.
class QtPagesTest : public testing::Test {
protected:
    // Qt picks its platform while QApplication is constructed, and the fixture holds one as a
    // member, so the variable must be set before the first fixture object exists.
    static void SetUpTestSuite() { qputenv("QT_QPA_PLATFORM", "offscreen"); }

    // By default Qt quits the application once its last visible window closes, which could end a
    // loop the test still needs.
    QtPagesTest() { QApplication::setQuitOnLastWindowClosed(false); }

    // Runs every tick until it returns true, from inside whatever loop is
    // running then; ends that loop's wait through giveUp after the watchdog.
    void Every10Ms(std::function<bool()> step, std::function<void()> giveUp) {
        m_step = std::move(step);
        m_giveUp = std::move(giveUp);
        m_ticks.setInterval(10);
        QObject::connect(&m_ticks, &QTimer::timeout, [this] {
            // A message box from a page's start would stop the run: dismiss it.
            if (m_answer.StillOpen()) {
                return;
            }
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                boxes.push_back(box->text().toStdString());
                box->accept();
                m_answer.Answered(*box, QDialog::Accepted);
                return;
            }
            if (m_step && m_step()) {
                m_step = nullptr;
            }
            if (++m_elapsed * 10 >= kWatchdogMs) {
                m_ticks.stop();
                watchdogFired = true;
                m_giveUp();
            }
        });
        m_ticks.start();
    }

    // Null passes through, so a failed item lookup can go straight in and the caller checks only
    // the widget.
    QWidget* WidgetOf(const ui::Window* window) const {
        return window != nullptr ? host.WidgetOf(*window) : nullptr;
    }

    // QApplication keeps referring to argc and argv for its whole life, so they are members
    // declared before it. The order of the rest matters too: host uses loop, desktop uses both,
    // and destruction runs the other way round.
    int argc = 1;
    char name[8] = "pages";
    char* argv[2] = {name, nullptr};
    QApplication app{argc, argv};
    qt::QtEventLoop loop;
    qt::QtHost host{loop};
    ui::Desktop desktop{loop, host};

    bool watchdogFired = false;
    std::vector<std::string> boxes;

private:
    QTimer m_ticks;
    ModalAnswer m_answer;
    std::function<bool()> m_step;
    std::function<void()> m_giveUp;
    // Counts ticks, not milliseconds.
    int m_elapsed = 0;
};

TEST_F(QtPagesTest, KeyMapButtonOpensTheDialogAndEnterConfirmsIt) {
    RecordingPageOwner owner(desktop);
    ScriptedPage page(owner);
    ASSERT_TRUE(page.Create());
    page.ShowWindow(ui::SW_SHOW);
    auto* button = qobject_cast<QAbstractButton*>(WidgetOf(page.GetDlgItem(IDC_KEYMAP)));
    ASSERT_NE(button, nullptr);

    QStringList entries;
    QString shown;
    Every10Ms(
        [&] {
            // The first ticks may come before the dialog or its list is on screen; returning false
            // asks for another try.
            ui::Dialog* dialog = OpenKeyMapDialog(page);
            auto* list = dialog != nullptr
                             ? qobject_cast<QComboBox*>(WidgetOf(dialog->GetDlgItem(IDC_KEY_FIRST)))
                             : nullptr;
            if (list == nullptr || !list->isVisible()) {
                return false;
            }
            // The list has to be read before the keys are sent, because Return ends the dialog.
            for (int i = 0; i < list->count(); ++i) {
                entries.push_back(list->itemText(i));
            }
            shown = list->currentText();
            // Navigation up from "Volume Up" to the next entry, "Volume Down".
            QTest::keyClick(list, Qt::Key_Down);
            QTest::keyClick(list, Qt::Key_Return);
            return true;
        },
        [&] {
            // Looked up again here, since the dialog may never have opened.
            if (ui::Dialog* dialog = OpenKeyMapDialog(page)) {
                dialog->EndDialog(ui::IDCANCEL);
            }
        });

    // Space on the focused button, as the keyboard user opens it.
    button->setFocus();
    // This call returns only after the dialog has ended, because the page runs it modally from the
    // button. The step must therefore be in place beforehand.
    QTest::keyClick(button, Qt::Key_Space);

    EXPECT_FALSE(watchdogFired) << "the dialog did not end";
    EXPECT_EQ(OpenKeyMapDialog(page), nullptr);
    EXPECT_EQ(entries, QStringList({"None", "Start/Pause", "Fast Forward", "Rewind", "Previous",
                                    "Next", "Stop", "Volume Up", "Volume Down"}));
    EXPECT_EQ(shown, "Volume Up");
    // Key 0 starts as '+', Volume Up; one entry further down is '-', Volume Down.
    EXPECT_EQ(page.GetKeyMap()[0], '-');
    ASSERT_EQ(owner.frames.size(), 1u);
    // Against the built-in 2B2D464C532B2D5353464C00 only the first byte differs, yet the frame
    // carries the whole map.
    EXPECT_EQ(FrameText(owner.frames[0]), "keys 2D2D464C532B2D5353464C00");
}

// ---- Enter and Escape inside an application page end the main window ----

struct CloseCase {
    const char* name;
    friend void PrintTo(const CloseCase& c, std::ostream* os) { *os << c.name; }
    int page;  // 0 PowerPoint, 1 Media Player, 2 iTunes
    Qt::Key key;
    int result;
};

// WithParamInterface adds just the parameter. TestWithParam would bring in a second testing::Test
// beside the one from QtPagesTest.
class QtPageCloseTest : public QtPagesTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(QtPageCloseTest, KeyInThePageEndsTheMainWindow) {
    const CloseCase& c = GetParam();
    MemorySettingsStore settings;
    // The value name ends in the page number, such as ActiveApp1 for Media Player. The step below
    // relies on it to get a second tab next to Setup.
    settings.WriteProfileInt("Options", "ActiveApp" + std::to_string(c.page), 1);
    automation::ObjectRegistry registry;
    RegisterTargets(registry, desktop);
    CRemoteDlg dlg(desktop, settings, registry);

    bool pressed = false;
    Every10Ms(
        [&] {
            // The timer is started before DoModal, so the window may not exist yet, and its items
            // are looked up only once it does.
            auto* tabs = dlg.Exists() ? dlg.Item<ui::TabControl>(IDC_TAB) : nullptr;
            if (tabs == nullptr || tabs->GetItemCount() < 2) {
                return false;
            }
            // Ctrl+Tab from the Setup tab to the application page.
            QTest::keyClick(WidgetOf(tabs), Qt::Key_Tab, Qt::ControlModifier);
            CControlPage* page = dlg.GetCurrentPage();
            if (page != &dlg.Page(c.page)) {
                ADD_FAILURE() << "Ctrl+Tab did not show the page";
                // Ends the window at once instead of leaving it to the watchdog.
                dlg.EndDialog(-1);
                return true;
            }
            // On the status line, away from the buttons that Enter would click.
            ui::Window* status = page->GetDlgItem(IDC_STATUS);
            status->SetFocus();
            // Tells a window ended by the key from one that ended before the step got this far.
            pressed = true;
            QTest::keyClick(WidgetOf(status), c.key);
            return true;
        },
        [&] { dlg.EndDialog(-1); });

    const int result = dlg.DoModal();

    EXPECT_FALSE(watchdogFired) << "the main window did not end";
    EXPECT_TRUE(pressed);
    EXPECT_EQ(result, c.result);
    EXPECT_FALSE(dlg.Exists());
    // Dismissed boxes are reported but do not fail the test.
    for (const std::string& box : boxes) {
        std::printf("dismissed message box: %s\n", box.c_str());
    }
}

INSTANTIATE_TEST_SUITE_P(
    Keys, QtPageCloseTest,
    testing::Values(CloseCase{"EnterOnPowerPoint", 0, Qt::Key_Return, ui::IDOK},
                    CloseCase{"EscapeOnPowerPoint", 0, Qt::Key_Escape, ui::IDCANCEL},
                    CloseCase{"EnterOnMediaPlayer", 1, Qt::Key_Return, ui::IDOK},
                    CloseCase{"EscapeOnITunes", 2, Qt::Key_Escape, ui::IDCANCEL}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
