#pragma once

#include <QAccessible>
#include <QApplication>
#include <QWidget>
#include <memory>
#include <ostream>

#include "app/CRemoteDlg.h"
#include "automation/ObjectRegistry.h"
#include "pages/CControlPage.h"
#include "pages/CSetupPage.h"
#include "qt/QtFixture.h"
#include "resources/ResourceIds.h"
#include "support/TempFolder.h"
#include "targets/jukebox/JukeboxProgram.h"
#include "targets/media/ManualCdDrives.h"
#include "targets/player/PlayerProgram.h"
#include "ui/MemorySettingsStore.h"
#include "ui/TabControl.h"

// The Setup page's check boxes, in their tab order.
struct SetupBox {
    const char* setting;
    int id;
    bool addsTab;  // an application page's box
    friend void PrintTo(const SetupBox& b, std::ostream* os) { *os << b.setting; }
};

inline constexpr SetupBox kSetupBoxes[] = {
    {"ActiveApp0", resources::IDC_ACTIVATE_FIRST + 0, true},
    {"ActiveApp1", resources::IDC_ACTIVATE_FIRST + 1, true},
    {"ActiveApp2", resources::IDC_ACTIVATE_FIRST + 2, true},
    {"IgnoreDisconnect", resources::IDC_IGNOREDISCONNECT, false},
};

// The main window under the Qt host, with an in-memory store that the test
// may fill before the window opens, and the music players over an empty
// music folder with the silent output (a missing player would stop the
// test at its message box).
class ShellWidgetTest : public QtFixture {
protected:
    ShellWidgetTest() {
        players.Register(registry);
        jukebox.Register(registry);
    }
    ~ShellWidgetTest() override {
        if (dlg) {
            dlg->DestroyWindow();
        }
    }

    // Opens the window, active, with what its initialisation posted done.
    void Open() {
        dlg = std::make_unique<CRemoteDlg>(desktop, store, registry);
        dlg->Create();
        // The pages its initialisation posts come first: a page that starts
        // its player shows the wait popup meanwhile, which takes the focus.
        Settle();
        EXPECT_TRUE(Activate(*host.WidgetOf(*dlg)));
        Settle();
    }
    // Lets what the handlers posted run.
    static void Settle() {
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

    template <class W = QWidget>
    W& Widget(const ui::Dialog& dialog, int id) const {
        W* widget = qobject_cast<W*>(host.WidgetOf(*dialog.GetDlgItem(id)));
        EXPECT_NE(widget, nullptr) << "control " << id;
        return *widget;
    }
    template <class W = QWidget>
    W& SetupWidget(int id) const {
        return Widget<W>(dlg->SetupPage(), id);
    }
    ui::TabControl& Tabs() const { return *dlg->Item<ui::TabControl>(resources::IDC_TAB); }
    std::uint32_t Stored(const char* name) { return store.GetProfileInt("Options", name, 99); }

    // The accessible interface's action, as an assistive tool runs it.
    static void DoAction(QObject& object, const QString& action) {
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(&object);
        ASSERT_NE(iface, nullptr);
        ASSERT_NE(iface->actionInterface(), nullptr);
        iface->actionInterface()->doAction(action);
    }

    MemorySettingsStore store;
    automation::ObjectRegistry registry;
    fixtures::TempFolder music;
    player::PlayerProgram players{desktop, music.Path(), std::make_shared<media::ManualCdDrives>(0),
                                  media::AudioOutput{"autoaudiosink", true}};
    jukebox::JukeboxProgram jukebox{
        desktop, {music.Path()}, media::AudioOutput{"autoaudiosink", true}};
    std::unique_ptr<CRemoteDlg> dlg;
};
