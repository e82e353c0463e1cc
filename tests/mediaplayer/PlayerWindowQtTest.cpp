// The player window on the screen, around the real control: its title and
// icon, the close box hiding it without a player call, and the control
// filling the client area after the user's resize.
#include <QTest>

#include "automation/ObjectRegistry.h"
#include "mediaplayer/CWinPlayer.h"
#include "qt/QtFixture.h"
#include "qt/QtIcon.h"
#include "resources/ResourceIds.h"
#include "support/MusicFolder.h"
#include "targets/media/ManualCdDrives.h"
#include "targets/player/PlayerProgram.h"
#include "ui/Dialog.h"

namespace {

// The fixture puts the window on a real Qt widget, while the page, the registry and the player
// program around it are built by hand. Its members are destroyed in reverse order of declaration,
// after the destructor body has taken the player and the window down.
class PlayerWindowQtTest : public QtFixture {
protected:
    // The program registers before the window is created, because creation looks the control up in
    // the registry and fails when nothing is there. The outcome is kept in a field, since a fatal
    // assertion cannot stand in a constructor.
    PlayerWindowQtTest() {
        music.AddSampleLibrary();
        program.Register(registry);
        page.Create();
        created = window.Create(page, player, registry);
        widget = host.WidgetOf(window);
    }
    // The player goes first, as its view is a child of the window.
    ~PlayerWindowQtTest() override {
        player.Destroy();
        window.DestroyWindow();
    }
    // Gives null when no view was made, so that a test can assert on it before using it.
    QWidget* ControlWidget() const {
        return player.GetView() != nullptr ? host.WidgetOf(*player.GetView()) : nullptr;
    }

    // Stands before the program, whose initializer reads the folder's path.
    fixtures::MusicFolder music;
    player::PlayerProgram program{desktop, music.Path(), std::make_shared<media::ManualCdDrives>(1),
                                  media::AudioOutput{"autoaudiosink", true}};
    automation::ObjectRegistry registry;
    ui::Dialog page{resources::IDD_MEDIAPLAYER, desktop};
    CWinPlayer window;
    CWMPPlayer4 player;
    bool created = false;
    QWidget* widget = nullptr;
};

TEST_F(PlayerWindowQtTest, ATitledWindowWithTheApplicationIcon) {
    ASSERT_TRUE(created);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isWindow());
    EXPECT_FALSE(widget->isVisible());
    EXPECT_EQ(widget->windowTitle(), QStringLiteral("Deskwand - WMP"));
    EXPECT_FALSE(widget->windowIcon().isNull());
    // QIcon has no equality operator, so both icons are rendered at 32 pixels and compared as
    // images.
    EXPECT_EQ(widget->windowIcon().pixmap(32).toImage(), qt::AppIcon().pixmap(32).toImage());
}

TEST_F(PlayerWindowQtTest, TheCloseBoxHidesWithoutAPlayerCall) {
    window.ShowWindow(ui::SW_SHOW);
    ASSERT_TRUE(widget->isVisible());
    // Drops the calls made while opening and showing, so that the total below counts the closing
    // alone.
    program.Calls().Clear();
    widget->close();
    QCoreApplication::processEvents();
    EXPECT_FALSE(widget->isVisible());
    EXPECT_TRUE(window.Exists());
    EXPECT_EQ(program.Calls().Total(), 0u) << program.Calls().Describe();
    // The widget pointer dates from the constructor. Showing the window through it again proves
    // that the close neither deleted nor replaced the widget.
    window.ShowWindow(ui::SW_SHOW);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_NE(ControlWidget(), nullptr);
}

TEST_F(PlayerWindowQtTest, TheControlFillsTheClientAreaAfterAResize) {
    window.ShowWindow(ui::SW_SHOW);
    QWidget* control = ControlWidget();
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->parentWidget(), widget);
    EXPECT_EQ(control->geometry(), widget->rect());
    // The second size is smaller both ways, so the control has to shrink as well as grow.
    for (const QSize size : {QSize(700, 500), QSize(320, 200)}) {
        widget->resize(size);
        QCoreApplication::processEvents();
        EXPECT_EQ(control->geometry(), widget->rect()) << size.width() << "x" << size.height();
    }
}

}  // namespace
