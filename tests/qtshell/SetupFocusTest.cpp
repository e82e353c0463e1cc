// The focus stays on the control the user is on while tabs come and go:
// Tab and Space on each Setup check box in turn, and a tab added or removed
// while an application page is shown.
#include <QCheckBox>
#include <QTest>
#include <ostream>
#include <string>

#include "qtshell/ShellWidgetFixture.h"

namespace {

using namespace resources;

// The tabs there are while the boxes from..to (exclusive) are ticked.
int TabsTicked(std::size_t from, std::size_t to) {
    int tabs = 1;
    for (std::size_t i = from; i < to; ++i) {
        tabs += kSetupBoxes[i].addsTab ? 1 : 0;
    }
    return tabs;
}

// Counts the focus changes while it lives.
class FocusMoves {
public:
    FocusMoves() {
        m_connection = QObject::connect(qApp, &QApplication::focusChanged,
                                        [this](QWidget*, QWidget*) { ++m_count; });
    }
    ~FocusMoves() { QObject::disconnect(m_connection); }
    int Count() const { return m_count; }

private:
    QMetaObject::Connection m_connection;
    int m_count = 0;
};

class SetupFocusTest : public ShellWidgetTest {};

TEST_F(SetupFocusTest, TabAndSpaceOnEachBoxInTurnTickItOnceAndKeepTheFocus) {
    Open();
    SetupWidget(kSetupBoxes[0].id).setFocus();
    Settle();
    constexpr std::size_t kCount = std::size(kSetupBoxes);
    for (const bool tick : {true, false}) {
        for (std::size_t i = 0; i < kCount; ++i) {
            const SetupBox& c = kSetupBoxes[i];
            const std::string name = std::string(c.setting) + (tick ? " ticked" : " unticked");
            auto& box = SetupWidget<QCheckBox>(c.id);
            if (i > 0) {
                QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                Settle();
            }
            ASSERT_EQ(QApplication::focusWidget(), &box) << name << ": Tab went elsewhere";
            const FocusMoves moves;
            QTest::keyClick(&box, Qt::Key_Space);
            Settle();
            EXPECT_EQ(moves.Count(), 0) << name << ": the focus went away and back";
            EXPECT_EQ(QApplication::focusWidget(), &box) << name;
            EXPECT_EQ(desktop.GetFocus(), dlg->SetupPage().GetDlgItem(c.id)) << name;
            EXPECT_EQ(box.isChecked(), tick) << name;
            EXPECT_EQ(dlg->SetupPage().IsDlgButtonChecked(c.id), tick) << name;
            EXPECT_EQ(Stored(c.setting), tick ? 1u : 0u) << name;
            EXPECT_EQ(Tabs().GetItemCount(),
                      tick ? TabsTicked(0, i + 1) : TabsTicked(i + 1, kCount))
                << name;
        }
        // Back to the first box for the second round.
        for (std::size_t i = 1; i < kCount; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        }
        Settle();
    }
}

struct ElsewhereCase {
    const char* name;
    int box;   // the Setup check box toggled while the PowerPoint page is shown
    int tabs;  // tabs afterwards
    friend void PrintTo(const ElsewhereCase& c, std::ostream* os) { *os << c.name; }
};

class TabsWhileAPageIsShownTest : public ShellWidgetTest,
                                  public ::testing::WithParamInterface<ElsewhereCase> {};

TEST_P(TabsWhileAPageIsShownTest, LeaveTheFocusOnThePagesControl) {
    store.WriteProfileInt("Options", "ActiveApp0", 1);
    store.WriteProfileInt("Options", "ActiveApp1", 1);
    Open();
    ASSERT_EQ(Tabs().GetItemCount(), 3);
    Tabs().SelectFromUser(1);
    Settle();
    CControlPage& page = dlg->Page(0);
    ASSERT_TRUE(page.IsWindowVisible());
    // The page's last control that takes the focus, not the one it starts on.
    QWidget* last = nullptr;
    for (ui::Window* control : page.Children()) {
        if (control->IsWindowVisible() && control->IsWindowEnabled() &&
            control->Kind() == ui::WindowKind::Button) {
            last = host.WidgetOf(*control);
        }
    }
    ASSERT_NE(last, nullptr);
    QWidget& close = *last;
    close.setFocus();
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), &close);

    const FocusMoves moves;
    DoAction(SetupWidget(GetParam().box), QAccessibleActionInterface::toggleAction());
    Settle();
    EXPECT_EQ(Tabs().GetItemCount(), GetParam().tabs);
    EXPECT_EQ(Tabs().GetCurSel(), 1);
    EXPECT_EQ(QApplication::focusWidget(), &close);
    EXPECT_EQ(moves.Count(), 0);
    EXPECT_TRUE(page.IsWindowVisible());
}

INSTANTIATE_TEST_SUITE_P(Tabs, TabsWhileAPageIsShownTest,
                         ::testing::Values(ElsewhereCase{"Added", IDC_ACTIVATE_FIRST + 2, 4},
                                           ElsewhereCase{"Removed", IDC_ACTIVATE_FIRST + 1, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
