// The full-screen surface: what it shows, and the keys and clicks it hands
// to the model's screen.
#include <QAccessible>
#include <QImage>
#include <QTest>
#include <vector>

#include "qt/QtFixture.h"
#include "qt/QtScreenWidget.h"
#include "ui/Message.h"
#include "ui/Screen.h"

namespace {

// Notes each key and click the widget passes on, so a test can compare what arrived at the model's
// side.
class RecordingScreen : public ui::Screen {
public:
    void OnKey(int key) override { keys.push_back(key); }
    void OnClick() override { ++clicks; }

    std::vector<int> keys;
    int clicks = 0;
};

class ScreenTest : public QtFixture {
protected:
    ScreenTest() {
        // Title and text are set before Create, so the window comes up with its content already
        // there.
        screen.SetContent("Agenda", "First point", ui::Screen::Shade::Content);
        screen.Create(desktop);
        widget = host.WidgetOf(screen);
    }

    // Samples the middle column but only three rows below the top edge, from an image of the
    // widget rather than of the display.
    QRgb Centre() const { return widget->grab().toImage().pixel(widget->width() / 2, 3); }

    RecordingScreen screen;
    QWidget* widget = nullptr;
};

TEST_F(ScreenTest, CoversThePrimaryScreenWithoutFrame) {
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->isVisible());
    EXPECT_TRUE(widget->windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(widget->geometry(), QGuiApplication::primaryScreen()->geometry());
}

TEST_F(ScreenTest, KeysReachTheScreenAsWindowLayerCodes) {
    ASSERT_TRUE(Activate(*widget));
    const std::vector<std::pair<Qt::Key, int>> keys = {
        {Qt::Key_Right, ui::VK_RIGHT},
        {Qt::Key_Down, ui::VK_DOWN},
        {Qt::Key_Space, ui::VK_SPACE},
        {Qt::Key_PageDown, ui::VK_NEXT},
        {Qt::Key_Left, ui::VK_LEFT},
        {Qt::Key_Up, ui::VK_UP},
        {Qt::Key_PageUp, ui::VK_PRIOR},
        {Qt::Key_Home, ui::VK_HOME},
        {Qt::Key_End, ui::VK_END},
        {Qt::Key_Escape, ui::VK_ESCAPE},
        {Qt::Key_N, 'N'},
        {Qt::Key_B, 'B'},
    };
    std::vector<int> expected;
    for (const auto& [key, code] : keys) {
        QTest::keyClick(widget, key);
        // The expected list grows in the order of the key clicks, so the comparison below checks
        // order as well as codes: twelve keys must give exactly twelve codes, and one more from F5
        // would fail it.
        expected.push_back(code);
    }
    QTest::keyClick(widget, Qt::Key_F5);  // not a screen key
    EXPECT_EQ(screen.keys, expected);
}

TEST_F(ScreenTest, AClickReachesTheScreen) {
    QTest::mouseClick(widget, Qt::LeftButton);
    EXPECT_EQ(screen.clicks, 1);
}

TEST_F(ScreenTest, ShadesFillTheScreen) {
    screen.SetContent("", "", ui::Screen::Shade::Black);
    // QColor drops the alpha of the sampled pixel, so only red, green and blue are compared.
    EXPECT_EQ(QColor(Centre()), QColor(Qt::black));
    screen.SetContent("", "", ui::Screen::Shade::White);
    EXPECT_EQ(QColor(Centre()), QColor(Qt::white));
}

TEST_F(ScreenTest, APictureIsPaintedCentredOnBlackAtItsOwnPixels) {
    const ui::Screen::PixelSize size = screen.GetPixelSize();
    const qreal ratio = widget->devicePixelRatioF();
    EXPECT_EQ(size.width, qRound(widget->width() * ratio)) << "the host told the screen its size";
    EXPECT_EQ(size.height, qRound(widget->height() * ratio));

    // Half the width, the full height: a slide narrower than the screen.
    auto picture = std::make_shared<ui::Image>();
    picture->width = size.width / 2;
    picture->height = size.height;
    picture->argb.assign(static_cast<std::size_t>(picture->width) * picture->height, 0xFFCC2020u);
    picture->argb[0] = 0xFF00FF00u;  // its top left corner
    screen.SetContent("Results", "", ui::Screen::Shade::Content, picture);
    const QImage shot = widget->grab().toImage();
    const int left = (shot.width() - picture->width) / 2;
    EXPECT_EQ(QColor(shot.pixel(shot.width() / 2, shot.height() / 2)), QColor(0xCC, 0x20, 0x20));
    EXPECT_EQ(QColor(shot.pixel(left, 0)), QColor(Qt::green)) << "placed pixel for pixel";
    EXPECT_EQ(QColor(shot.pixel(2, shot.height() / 2)), QColor(Qt::black));
    EXPECT_EQ(QColor(shot.pixel(shot.width() - 3, shot.height() / 2)), QColor(Qt::black));
    EXPECT_EQ(widget->accessibleName(), "Results");

    screen.SetContent("Results", "", ui::Screen::Shade::Black, picture);
    EXPECT_EQ(QColor(Centre()), QColor(Qt::black)) << "a paused show hides its slide";
}

TEST_F(ScreenTest, AssistiveToolsSeeAWindowNamedByTheTitle) {
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->role(), QAccessible::Window);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Agenda");
    // The same interface is asked again after the title changed, so the name must follow the title
    // and not be fixed at the first query.
    screen.SetContent("Summary", "", ui::Screen::Shade::Content);
    EXPECT_EQ(accessible->text(QAccessible::Name), "Summary");
}

TEST_F(ScreenTest, TheScreenGoesWithItsWindow) {
    screen.DestroyWindow();
    // The fixture's widget pointer still holds the old address here, so the test asks the host and
    // leaves the pointer alone.
    EXPECT_EQ(host.WidgetOf(screen), nullptr);
}

}  // namespace
