// Enter or Escape on an application page while a link is open does not end
// the program (a stray key in the middle of a talk); Exit still does. With
// no link open they end it as before (see the close cases of the main
// window).
#include <ostream>

#include "LinkFixture.h"
#include "ui/Button.h"

namespace {

struct KeyCase {
    const char* name;
    int kind;  // the link: 0 serial, 1 network
    bool escape;
    friend void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }
};

class StrayKeyTest : public LinkTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(StrayKeyTest, LeavesTheProgramRunningWhileALinkIsOpen) {
    const KeyCase& c = GetParam();
    OpenWithPages();
    Show(0);
    if (c.kind == 0) {
        ConnectSerial();
    } else {
        ConnectNet();
    }
    ASSERT_TRUE(LinkOpen());
    Page(0).SetFocus();
    ASSERT_TRUE(Page(0).HasFocus());
    if (c.escape) {
        dlg->PressEscape();
    } else {
        dlg->PressEnter();
    }
    EXPECT_TRUE(PostedToMain().empty());
    loop.DeliverPosted();
    EXPECT_TRUE(dlg->Exists());
    EXPECT_TRUE(LinkOpen());
    EXPECT_TRUE(host.messageBoxes.empty());

    dlg->Item<ui::Button>(ui::IDOK)->Click();
    EXPECT_FALSE(LinkOpen()) << "Exit closes as before";
}

INSTANTIATE_TEST_SUITE_P(Keys, StrayKeyTest,
                         ::testing::Values(KeyCase{"EnterOnSerial", 0, false},
                                           KeyCase{"EscapeOnSerial", 0, true},
                                           KeyCase{"EnterOnNetwork", 1, false},
                                           KeyCase{"EscapeOnNetwork", 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
