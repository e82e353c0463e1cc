// The picture, progress bar and report list on the screen: the widgets and
// roles assistive tools see, the model's state shown, and the user's
// double-click and Enter reaching the parent's message map.
#include <QAccessible>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <algorithm>
#include <vector>

#include "qt/QtFixture.h"
#include "qt/QtPictureWidget.h"
#include "resources/ResourceIds.h"
#include "ui/Button.h"
#include "ui/FrameWindow.h"
#include "ui/ListView.h"
#include "ui/Picture.h"
#include "ui/ProgressBar.h"
#include "ui/Static.h"

namespace {

// A parent that keeps the notifications of its controls, so a test can check what user input on a
// child leads to and how often.
class NotifiedFrame : public ui::FrameWindow {
public:
    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override {
        if (message.message == ui::WM_NOTIFY) {
            // wParam is the id of the control and lParam the notification code, so an activated
            // row of the list with id 1 is kept as {1, LVN_ITEMACTIVATE}.
            notifications.push_back({static_cast<int>(message.wParam), message.lParam});
            result = 0;
            return true;
        }
        return ui::FrameWindow::OnMessage(message, result);
    }
    std::vector<std::pair<int, ui::LPARAM>> notifications;
};

class MediaControlsTest : public QtFixture {
protected:
    void SetUp() override {
        frame.Create(desktop, "Deskwand Jukebox", resources::IDR_MAINFRAME);
        frame.MoveWindow({0, 0, 640, 480});
        using resources::ControlKind;
        list.Create(frame, {1, ControlKind::ListView, "Tracks", 10, 10, 400, 200});
        // A width of 0 asks for a share of the room the fixed columns leave. In a list 400 wide,
        // the 60 for Time leaves at most 340, so Title and Artist get up to about 170 each.
        list.SetColumns({{"Title", 0}, {"Artist", 0}, {"Time", 60}});
        list.SetRows({{"One", "A", "0:10"}, {"Two", "B", "0:20"}, {"Three", "C", "0:30"}});
        bar.Create(frame, {2, ControlKind::Progress, "Progress", 10, 220, 400, 20});
        picture.Create(frame, {3, ControlKind::Picture, "Cover", 420, 10, 200, 100});
        play.Create(frame, {4, ControlKind::PushButton, "Play", 10, 250, 80, 30});
        frame.ShowWindow(ui::SW_SHOW);
    }
    template <typename Widget>
    Widget* Shown(const ui::Window& window) {
        // The cast gives null when the host made another kind of widget, so the null checks in the
        // tests also check the widget's type.
        return qobject_cast<Widget*>(host.WidgetOf(window));
    }
    static QAccessible::Role RoleOf(QWidget* widget) {
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        // A widget without an accessible interface yields NoRole, which fails the comparison
        // instead of crashing the test.
        return accessible != nullptr ? accessible->role() : QAccessible::NoRole;
    }

    NotifiedFrame frame;
    ui::ListView list;
    ui::ProgressBar bar;
    ui::Picture picture;
    ui::Button play;
};

TEST_F(MediaControlsTest, TheListIsATableWithColumnHeadersAndItsMarkAndSelection) {
    auto* table = Shown<QTableWidget>(list);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(RoleOf(table), QAccessible::Table);
    EXPECT_EQ(table->accessibleName(), "Tracks");
    ASSERT_EQ(table->columnCount(), 3);
    // The header can only be visible while the table is, so the check passes for a table that is
    // not shown.
    EXPECT_TRUE(table->horizontalHeader()->isVisible() || !table->isVisible());
    EXPECT_EQ(table->horizontalHeaderItem(1)->text(), "Artist");
    ASSERT_EQ(table->rowCount(), 3);
    EXPECT_EQ(table->item(2, 0)->text(), "Three");
    // Title and artist share the room; the time keeps its own width.
    EXPECT_EQ(table->columnWidth(2), 60);
    // One pixel of difference is allowed, because an odd width cannot be split evenly.
    EXPECT_NEAR(table->columnWidth(0), table->columnWidth(1), 1);
    EXPECT_GT(table->columnWidth(0), 60);

    list.SetMarked(1);
    EXPECT_TRUE(table->item(1, 0)->font().bold());
    EXPECT_FALSE(table->item(0, 0)->font().bold());
    list.SetCurSel(2);
    EXPECT_EQ(table->currentRow(), 2);
    // Only row 0 is left, so the mark on row 1 and the selection on row 2 point at nothing and
    // must both fall back to kNone.
    list.SetRows({{"Only", "D", "0:40"}});
    EXPECT_EQ(table->rowCount(), 1);
    EXPECT_EQ(list.GetMarked(), ui::ListView::kNone) << "the marked row went";
    EXPECT_EQ(list.GetCurSel(), ui::ListView::kNone) << "the selected row went";
}

TEST_F(MediaControlsTest, ADoubleClickOrEnterOnARowReachesTheMessageMap) {
    auto* table = Shown<QTableWidget>(list);
    ASSERT_NE(table, nullptr);
    ASSERT_TRUE(Activate(*table));
    // visualItemRect is in the coordinates of the viewport, so the clicks go to the viewport and
    // not to the table around it.
    const QRect cell = table->visualItemRect(table->item(1, 0));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    EXPECT_EQ(list.GetCurSel(), 1) << "the click selects in the model";
    QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, cell.center());
    // Exactly one: the single click before it only selects, and the double-click must not report
    // twice.
    ASSERT_EQ(frame.notifications.size(), 1u);
    EXPECT_EQ(frame.notifications[0], (std::pair<int, ui::LPARAM>{1, ui::LVN_ITEMACTIVATE}));

    table->setFocus();
    // Moves the selection from row 1 to row 2, and the model has to follow the keyboard as it
    // followed the mouse.
    QTest::keyClick(table, Qt::Key_Down);
    EXPECT_EQ(list.GetCurSel(), 2);
    QTest::keyClick(table, Qt::Key_Return);
    ASSERT_EQ(frame.notifications.size(), 2u);
    EXPECT_EQ(list.GetCurSel(), 2);

    list.EnableWindow(false);
    // Called on the model directly, because a disabled Qt widget would swallow the input and the
    // model's own check would not be reached.
    list.ActivateFromUser(0);
    EXPECT_EQ(frame.notifications.size(), 2u) << "a disabled list activates nothing";
}

TEST_F(MediaControlsTest, TheProgressBarAndThePictureShowTheModel) {
    auto* progress = Shown<QProgressBar>(bar);
    ASSERT_NE(progress, nullptr);
    EXPECT_EQ(RoleOf(progress), QAccessible::ProgressBar);
    bar.SetRange(0, 200);
    bar.SetPos(50);
    EXPECT_EQ(progress->maximum(), 200);
    EXPECT_EQ(progress->value(), 50);
    // Above the upper end of 200, so the model must store 200 and the widget must show that same
    // value.
    bar.SetPos(500);
    EXPECT_EQ(bar.GetPos(), 200) << "clamped into the range";
    EXPECT_EQ(progress->value(), 200);

    auto* shown = dynamic_cast<qt::QtPictureWidget*>(host.WidgetOf(picture));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->pixmap().isNull());
    auto image = std::make_shared<ui::Image>();
    image->width = 4;
    image->height = 2;
    // Eight values for 4 x 2 pixels, one 32-bit value each with alpha in the top byte: opaque
    // green.
    image->argb.assign(8, 0xFF00FF00u);
    picture.SetImage(image);
    ASSERT_FALSE(shown->pixmap().isNull());
    EXPECT_EQ(shown->pixmap().size(), QSize(4, 2));
    // The last pixel, index 1 * 4 + 3 = 7, so the check reaches the end of the buffer and not just
    // its start.
    EXPECT_EQ(shown->pixmap().toImage().pixel(3, 1), 0xFF00FF00u);
    EXPECT_EQ(RoleOf(shown), QAccessible::Graphic);
    EXPECT_EQ(shown->accessibleName(), "Cover");
    auto broken = std::make_shared<ui::Image>();
    // Claims a million pixels but brings none. The widget must then show no picture at all, and
    // not keep the green one from before.
    broken->width = 1000;
    broken->height = 1000;  // and no pixels
    picture.SetImage(broken);
    EXPECT_TRUE(shown->pixmap().isNull());
}

TEST_F(MediaControlsTest, TimesUnderTheBarStandAgainstItsEnds) {
    using resources::ControlKind;
    ui::Static gone;
    ui::Static left;
    // The two labels cover the bar's width between them: 10 to 210 for this one and 210 to 410 for
    // the other, where the bar also ends.
    gone.Create(frame, {5, ControlKind::Static, "1:25", 10, 242, 200, 16});
    // Only this label has the Right style; the one before it has no style and must come out
    // left-aligned.
    left.Create(frame, {6, ControlKind::Static, "-2:31", 210, 242, 200, 16, resources::cs::Right});
    auto* goneLabel = Shown<QLabel>(gone);
    auto* leftLabel = Shown<QLabel>(left);
    ASSERT_NE(goneLabel, nullptr);
    ASSERT_NE(leftLabel, nullptr);
    EXPECT_TRUE(goneLabel->alignment().testFlag(Qt::AlignLeft));
    EXPECT_TRUE(leftLabel->alignment().testFlag(Qt::AlignRight))
        << "the time left is drawn from the bar's right end";
}

TEST_F(MediaControlsTest, AnIconButtonKeepsItsTextAsItsName) {
    auto* button = Shown<QPushButton>(play);
    ASSERT_NE(button, nullptr);
    // The theme's media icon, or the style's where the theme has none.
    play.SetIconName("media-playback-start");
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_TRUE(button->text().isEmpty());
    EXPECT_EQ(button->accessibleName(), "Play");
    EXPECT_EQ(button->toolTip(), "Play");
    // A name chosen so that no theme has it. The button must go back to its text instead of
    // standing there blank.
    play.SetIconName("deskwand-no-such-icon");
    EXPECT_TRUE(button->icon().isNull());
    EXPECT_EQ(button->text(), "Play") << "without an icon the text shows";
    play.SetIconName("");
    EXPECT_EQ(button->text(), "Play");
    EXPECT_TRUE(button->icon().isNull());
}

}  // namespace

// A QR code at one pixel a module, as the pairing window hands it over: each
// module must come out a sharp square of one colour, a whole number of
// pixels wide, so that a phone's camera reads it off the screen.
TEST_F(MediaControlsTest, ASmallPictureIsScaledByWholePixelsWithoutSmoothing) {
    auto* shown = dynamic_cast<qt::QtPictureWidget*>(host.WidgetOf(picture));
    ASSERT_NE(shown, nullptr);
    // 21 + 2 * 4 = 29: a quiet zone of four modules on each side.
    constexpr int kSide = 29;  // 21 modules and the quiet zone
    auto image = std::make_shared<ui::Image>();
    image->width = image->height = kSide;
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            // A checkerboard: each module differs from its direct neighbours, so smoothing would
            // show at every boundary.
            image->argb.push_back((x + y) % 2 == 0 ? 0xFF000000u : 0xFFFFFFFFu);
        }
    }
    picture.SetImage(image);
    const std::string address = "http://192.0.2.7:6364/#pair=AAAAAAAAAAAAAAAAAAAAAA";
    // The window text serves as the picture's accessible name. It is checked on the widget and
    // again through the interface that assistive tools query.
    picture.SetWindowText(address);
    EXPECT_EQ(shown->accessibleName().toStdString(), address);
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(shown);
    ASSERT_NE(accessible, nullptr);
    EXPECT_EQ(accessible->text(QAccessible::Name).toStdString(), address);

    // Renders the widget as it would be painted; the fixed format makes its pixels comparable with
    // the 32-bit values of the source image.
    const QImage shot = shown->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    // Integer division gives the largest whole factor that fits. For a grab of 200 x 100 it is 100
    // / 29 = 3, so the code is 87 pixels wide.
    const int factor = std::min(shot.width(), shot.height()) / kSide;
    // At a factor of 1 nothing would be enlarged, and the check for sharp scaling would prove
    // nothing.
    ASSERT_GE(factor, 2) << "the widget is " << shot.width() << "x" << shot.height();
    // The code is expected in the middle. With 200 x 100 and a factor of 3, left is (200 - 87) / 2
    // = 56 and top is (100 - 87) / 2 = 6.
    const int left = (shot.width() - kSide * factor) / 2;
    const int top = (shot.height() - kSide * factor) / 2;
    int wrong = 0;
    for (int y = top; y < top + kSide * factor; ++y) {
        for (int x = left; x < left + kSide * factor; ++x) {
            // Maps a screen pixel back to its module. With left 56 and a factor of 3, x from 56 to
            // 58 gives column 0 and x = 59 gives column 1; the row times 29 is added for the
            // index.
            const QRgb expected = image->argb[static_cast<std::size_t>((y - top) / factor) * kSide +
                                              static_cast<std::size_t>((x - left) / factor)];
            // Counted instead of expected one by one, so a wrong scaling gives one failure with a
            // number and not thousands of lines.
            wrong += shot.pixel(x, y) != expected ? 1 : 0;
        }
    }
    EXPECT_EQ(wrong, 0) << "pixels not the pure colour of their module";
    // The two pixels either side of the first module boundary.
    EXPECT_EQ(shot.pixel(left + factor - 1, top), 0xFF000000u);
    // With left 56 and a factor of 3, x = 58 is the last pixel of the black module and x = 59 the
    // first of the white one, with no blended pixel between them.
    EXPECT_EQ(shot.pixel(left + factor, top), 0xFFFFFFFFu);
}
