// Bad input to the window layer is reported, never undefined: a missing
// control, a control of another kind, a malformed or missing template.
#include <gtest/gtest.h>

#include <ostream>

#include <functional>
#include <string>

#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"
#include "ui/Desktop.h"
#include "ui/Dialog.h"
#include "ui/ManualEventLoop.h"
#include "ui/RecordingHost.h"

namespace {

using K = resources::ControlKind;

// Id 20 stands on a button and on an edit, with another control between them: ids must be unique
// across the kinds and the whole template, not just among neighbours.
constexpr resources::ControlTemplate kRepeated[] = {
    {20, K::PushButton, "A", 0, 0, 20, 10},
    {21, K::PushButton, "B", 0, 10, 20, 10},
    {20, K::Edit, "", 0, 20, 20, 10},
};
// The width of -5 is the one fault here; id and height are in order.
constexpr resources::ControlTemplate kNegativeSize[] = {
    {20, K::PushButton, "A", 0, 0, -5, 10},
};
// This dialog and the next have a proper size of 50 by 40, so a refusal can come only from their
// controls.
constexpr resources::DialogTemplate kRepeatedIds = {
    901, "Repeated", "MS Sans Serif", 8, 0, 0, 50, 40, resources::ds::Popup, kRepeated};
constexpr resources::DialogTemplate kBadControl = {
    902, "Bad", "MS Sans Serif", 8, 0, 0, 50, 40, resources::ds::Popup, kNegativeSize};
// The width is 0 while the height is 40: one missing dimension is enough for the dialog to count
// as having no size.
constexpr resources::DialogTemplate kNoSize = {903, "Empty", "MS Sans Serif",      8, 0, 0,
                                               0,   40,      resources::ds::Popup, {}};

// One misuse of the window layer. Both halves are checked: what the caller gets back, and what the
// log says about it.
struct Case {
    const char* name;
    // Does the bad thing; returns true when the layer refused it.
    std::function<bool(ui::Desktop&)> act;
    const char* report;  // part of the logged report
};

// Test names show the case's name, not its bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

// Gives each case a desktop of its own; the dialogs are made inside the actions and are gone when
// these return.
class LayerErrorTest : public testing::TestWithParam<Case> {
protected:
    // A skip in SetUp() keeps the test body from running, so in debug builds no action gets as far
    // as the assertion that would end the whole test program.
    void SetUp() override {
#ifndef NDEBUG
        GTEST_SKIP() << "layer errors assert in debug builds";
#endif
    }

    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop{loop, host};
};

TEST_P(LayerErrorTest, IsRefusedAndReported) {
    // Starts after the fixture has been built, so the captured text holds what the action wrote to
    // stderr and nothing from the setup.
    testing::internal::CaptureStderr();
    const bool refused = GetParam().act(desktop);
    // Read before the checks, which ends the capture whatever their outcome.
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_TRUE(refused);
    EXPECT_NE(log.find(GetParam().report), std::string::npos) << "logged: " << log;
}

// Two groups of cases: lookups in a dialog that exists, which answer with null or an empty text,
// and dialogs that cannot be created, where Create() gives false and DoModal() gives -1.
INSTANTIATE_TEST_SUITE_P(BadInput, LayerErrorTest,
                         testing::Values(Case{"UnknownControlId",
                                              [](ui::Desktop& d) {
                                                  ui::Dialog dialog(resources::IDD_ABOUTBOX, d);
                                                  // Created first, so that the lookup fails because of
                                                  // the id and not because the dialog has no window
                                                  // yet.
                                                  dialog.Create();
                                                  return dialog.GetDlgItem(4242) == nullptr;
                                              },
                                              "has no control 4242"},
                                         Case{"ControlOfAnotherKind",
                                              [](ui::Desktop& d) {
                                                  ui::Dialog dialog(resources::IDD_ABOUTBOX, d);
                                                  dialog.Create();
                                                  // The control exists but is a button. Item() checks
                                                  // the kind and gives null, so a caller must test the
                                                  // pointer even for an id known to be in the
                                                  // template.
                                                  return dialog.Item<ui::ComboBox>(ui::IDOK) ==
                                                         nullptr;
                                              },
                                              "not of the kind"},
                                         Case{"TextOfAnUnknownControl",
                                              [](ui::Desktop& d) {
                                                  ui::Dialog dialog(resources::IDD_ABOUTBOX, d);
                                                  dialog.Create();
                                                  // Writing to an unknown control returns normally and
                                                  // the text goes nowhere; reading it back gives an
                                                  // empty string, which looks like an empty control.
                                                  // The log is what tells the two apart.
                                                  dialog.SetDlgItemText(4243, "lost");
                                                  return dialog.GetDlgItemText(4243).empty();
                                              },
                                              "has no control 4243"},
                                         Case{"RepeatedControlId",
                                              [](ui::Desktop& d) {
                                                  ui::Dialog dialog(kRepeatedIds, d);
                                                  // A refused dialog must not leave a window behind,
                                                  // hence the second condition.
                                                  return !dialog.Create() && !dialog.Exists();
                                              },
                                              "repeated control 20"},
                                         Case{"NegativeControlSize",
                                              [](ui::Desktop& d) {
                                                  ui::Dialog dialog(kBadControl, d);
                                                  // The text looked for contains the one of the case
                                                  // above: a bad size and a repeated id are both
                                                  // reported by the control's id.
                                                  return !dialog.Create() && !dialog.Exists();
                                              },
                                              "bad or repeated control 20"},
                                         Case{"DialogWithoutSize",
                                              [](ui::Desktop& d) {
                                                  ui::Dialog dialog(kNoSize, d);
                                                  // DoModal() has no dialog to run and returns -1 at
                                                  // once, which is neither IDOK nor IDCANCEL. A caller
                                                  // that tests for IDCANCEL alone would miss it.
                                                  return dialog.DoModal() == -1;
                                              },
                                              "has no size"},
                                         Case{"UnknownTemplate",
                                              [](ui::Desktop& d) {
                                                  // The constructor accepts any number; the missing
                                                  // template comes to light when the dialog is to be
                                                  // run.
                                                  ui::Dialog dialog(777, d);
                                                  return dialog.DoModal() == -1;
                                              },
                                              "no template for dialog 777"},
                                         Case{"CreatedTwice",
                                              [](ui::Desktop& d) {
                                                  ui::Dialog dialog(resources::IDD_ABOUTBOX, d);
                                                  dialog.Create();
                                                  // The second call is refused and the window from the
                                                  // first one stays, so a false from Create() does not
                                                  // by itself mean that there is no window.
                                                  return !dialog.Create() && dialog.Exists();
                                              },
                                              "created already"}),
                         [](const testing::TestParamInfo<Case>& info) { return info.param.name; });

}  // namespace
