// Dialogs from templates: the result of a modal dialog, and where Enter and
// Escape go.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

#include "resources/ResourceIds.h"
#include "ui/Desktop.h"
#include "ui/ManualEventLoop.h"
#include "ui/RecordingDialog.h"
#include "ui/RecordingHost.h"

namespace {

using resources::IDC_CONNECT;
using resources::IDC_KEY_FIRST;
using resources::IDC_TAB;
using ui::IDCANCEL;
using ui::IDOK;

// The desktop is built on the loop and the host, so both are declared before it and outlive it.
class DialogTest : public testing::Test {
protected:
    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop{loop, host};
};

// One way to close a modal dialog and the value DoModal() should return for it.
struct ModalCase {
    const char* name;
    // What the user does while the Key Map dialog runs.
    std::function<void(ui::Dialog&)> act;
    int expected;
};

// Test names show the case's name, not its bytes.
void PrintTo(const ModalCase& c, std::ostream* os) {
    *os << c.name;
}

class ModalResultTest : public DialogTest, public testing::WithParamInterface<ModalCase> {};

TEST_P(ModalResultTest, DoModalReturnsTheIdTheDialogEndedWith) {
    // The dialog is not created by hand: DoModal() creates its window, runs it and takes it down
    // again.
    ui::Dialog dialog(resources::IDD_KEYMAP, desktop);
    // Must be queued before DoModal(), which does not return until the dialog has ended. The
    // action runs inside the nested loop, when the window exists.
    loop.QueueNestedAction([&] { GetParam().act(dialog); });
    EXPECT_EQ(dialog.DoModal(), GetParam().expected);
    EXPECT_FALSE(dialog.Exists()) << "the dialog's window outlived DoModal";
    EXPECT_EQ(loop.NestedLoopCount(), 1);
}

// The id 1234 belongs to no button and shows that EndDialog() hands its value through unchanged.
// Escape, the close box and a destroyed window all come out as IDCANCEL, so a caller sees one
// result for every way of giving up.
INSTANTIATE_TEST_SUITE_P(
    Closing, ModalResultTest,
    testing::Values(
        ModalCase{"EndDialogWithItsOwnId", [](ui::Dialog& d) { d.EndDialog(1234); }, 1234},
        ModalCase{"OkButton", [](ui::Dialog& d) { d.Item<ui::Button>(IDOK)->Click(); }, IDOK},
        ModalCase{"CancelButton", [](ui::Dialog& d) { d.Item<ui::Button>(IDCANCEL)->Click(); },
                  IDCANCEL},
        ModalCase{"EnterClicksTheDefaultButton", [](ui::Dialog& d) { d.PressEnter(); }, IDOK},
        ModalCase{"EnterOnAFocusedButtonClicksThatButton",
                  [](ui::Dialog& d) {
                      // With the focus on a button, Enter belongs to that button and not to the
                      // default one, so the result changes from IDOK to IDCANCEL.
                      d.GetDlgItem(IDCANCEL)->SetFocus();
                      d.PressEnter();
                  },
                  IDCANCEL},
        ModalCase{"Escape", [](ui::Dialog& d) { d.PressEscape(); }, IDCANCEL},
        ModalCase{"CloseBox", [](ui::Dialog& d) { d.SysCommand(ui::SC_CLOSE); }, IDCANCEL},
        ModalCase{"WindowDestroyed", [](ui::Dialog& d) { d.DestroyWindow(); }, IDCANCEL}),
    [](const testing::TestParamInfo<ModalCase>& info) { return info.param.name; });

TEST_F(DialogTest, EnterOnAListGoesToTheDefaultButton) {
    RecordingDialog dialog(resources::IDD_KEYMAP, desktop);
    loop.QueueNestedAction([&] {
        // The focus goes to a control that is not a button, so Enter has no button of its own to
        // click and falls to the default one.
        dialog.GetDlgItem(IDC_KEY_FIRST + 3)->SetFocus();
        dialog.PressEnter();
    });
    EXPECT_EQ(dialog.DoModal(), IDOK);
    // The OK button's click is the only command, so the list has notified nothing.
    EXPECT_EQ(dialog.commands, (std::vector<RecordingDialog::Command>{{IDOK, ui::BN_CLICKED}}));
}

// The main window with the Setup page inside its tab control: the keys go
// to the innermost dialog with the focus.
class NestedDialogTest : public DialogTest {
protected:
    // The order matters: the tab control that becomes the page's parent can be looked up only once
    // the main window has been created.
    NestedDialogTest() {
        main.Create();
        page.Create(main.GetDlgItem(IDC_TAB));
        page.ShowWindow(ui::SW_SHOW);
    }

    RecordingDialog main{resources::IDD_REMOTE, desktop};
    // Has no parent yet, because the tab control does not exist at this point; Create() is given
    // it later. Declared after main, the page is also destroyed before it.
    RecordingDialog page{resources::IDD_SETUP, static_cast<ui::Window*>(nullptr)};
};

TEST_F(NestedDialogTest, EnterInAPageWithoutDefaultButtonSendsIdOkToThePage) {
    page.GetDlgItem(resources::IDC_IGNOREDISCONNECT)->SetFocus();
    // Forgets what creation and the change of focus may have recorded, so that what follows comes
    // from the key.
    page.commands.clear();
    main.PressEnter();
    // No button was clicked, yet the page gets the same command a click on an OK button would
    // send. A page that handles IDOK must expect it without having such a button.
    EXPECT_EQ(page.commands, (std::vector<RecordingDialog::Command>{{IDOK, ui::BN_CLICKED}}));
    EXPECT_TRUE(main.commands.empty()) << "Enter reached the main window itself";
}

TEST_F(NestedDialogTest, EscapeInAPageSendsIdCancelToThePage) {
    page.GetDlgItem(resources::IDC_ACTIVATE_FIRST)->SetFocus();
    page.commands.clear();
    main.PressEscape();
    EXPECT_EQ(page.commands, (std::vector<RecordingDialog::Command>{{IDCANCEL, ui::BN_CLICKED}}));
    EXPECT_TRUE(main.commands.empty());
}

TEST_F(NestedDialogTest, EnterInTheMainWindowClicksItsDefaultButton) {
    // The focus is now on a control of the main window itself, so the keys no longer go to the
    // page although it is shown.
    main.GetDlgItem(resources::IDC_COMPORT)->SetFocus();
    main.PressEnter();
    EXPECT_EQ(main.commands,
              (std::vector<RecordingDialog::Command>{{IDC_CONNECT, ui::BN_CLICKED}}));
    EXPECT_TRUE(page.commands.empty());
}

TEST_F(DialogTest, CreationFocusesTheFirstVisibleEnabledControlInTemplateOrder) {
    ui::Dialog page(resources::IDD_MEDIAPLAYER, desktop);
    ASSERT_TRUE(page.Create());
    EXPECT_EQ(desktop.GetFocus(), page.GetDlgItem(resources::IDC_KEYMAP));
    page.EnableDlgItem(resources::IDC_KEYMAP, false);
    // FirstControl() looks at the state of the controls at the time of the call, so disabling the
    // former first one moves the answer on to the next usable one.
    EXPECT_EQ(page.FirstControl(), page.GetDlgItem(resources::IDC_SHOWPLAYER))
        << "a disabled control or a static took the focus";
}

TEST_F(DialogTest, ComboItemsOfTheTemplateAreThereInOrder) {
    ui::Dialog main(resources::IDD_REMOTE, desktop);
    ASSERT_TRUE(main.Create());
    auto* kinds = main.Item<ui::ComboBox>(resources::IDC_LINKKIND);
    ASSERT_NE(kinds, nullptr);
    ASSERT_EQ(kinds->GetCount(), 3);
    EXPECT_EQ(kinds->GetLBText(0), "Serial Port:");
    EXPECT_EQ(kinds->GetLBText(1), "Net Port:");
    EXPECT_EQ(kinds->GetLBText(2), "Web Page:");
    EXPECT_EQ(kinds->GetCurSel(), ui::ComboBox::kError);
}

}  // namespace
