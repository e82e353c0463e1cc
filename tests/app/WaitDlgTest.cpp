/*
 * Checks that the wait popup is flushed to the screen both on construction and on SetText, and
 * leaves the parent's children once destroyed. A flush hook snapshots the popup among the main
 * window's children, and the recorded sequence is then compared.
 */
#include <utility>

#include "ShellFixture.h"
#include "pages/CWaitDlg.h"
#include "resources/ResourceIds.h"

using namespace resources;

namespace {

// What the wait popup showed each time pending paint was flushed.
struct Painted {
    bool visible;
    std::string text;
    friend bool operator==(const Painted&, const Painted&) = default;
};

void PrintTo(const Painted& p, std::ostream* os) {
    *os << (p.visible ? "visible" : "hidden") << " \"" << p.text << "\"";
}

}  // namespace

TEST_F(ShellTest, WaitPopupIsPaintedBeforeTheSlowOperation) {
    Open();
    std::vector<Painted> painted;
    host.onFlush = [&] {
        for (ui::Window* child : dlg->Children()) {
            auto* popup = dynamic_cast<ui::Dialog*>(child);
            if (popup != nullptr && popup->TemplateId() == IDD_WAIT) {
                painted.push_back({popup->IsWindowVisible(), popup->GetDlgItemText(IDC_WAITTEXT)});
            }
        }
    };

    auto wait = std::make_unique<CWaitDlg>(dlg.get());
    EXPECT_TRUE(wait->Exists());
    EXPECT_FALSE(wait->IsModal());
    wait->SetText("Wait... Connecting.");
    // Two flushes are expected: one from the constructor with the text still empty, one from
    // SetText.
    EXPECT_EQ(painted, (std::vector<Painted>{{true, ""}, {true, "Wait... Connecting."}}));

    wait->DestroyWindow();
    EXPECT_FALSE(wait->Exists());
    // The unique_ptr still owns the object here, so its address can be compared after the window
    // has gone.
    for (ui::Window* child : dlg->Children()) {
        EXPECT_NE(child, wait.get());
    }
}
