// The player pages' controls laid out from the status word: one bit per
// control, exactly one of Start, Pause and Restart shown, and the status
// text in the status line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "pages/PlayerControls.h"
#include "ui/Dialog.h"
#include "ui/ManualEventLoop.h"
#include "ui/RecordingHost.h"

using namespace resources;

namespace {

struct Layout {
    const char* name;
    std::uint32_t word;
    int shown;                 // the one of Start, Pause and Restart shown
    bool startEnabled;         // when Start is the one shown
    std::vector<int> enabled;  // of the other controls, those enabled
};

constexpr int kGoverned[] = {IDC_PLAYLIST,
                             IDC_CLOSE,
                             player::kPreviousTrackId,
                             player::kFastReverseId,
                             player::kFastForwardId,
                             player::kNextTrackId,
                             IDC_VOLUP,
                             IDC_VOLDOWN};

class PlayerControlsTest : public testing::TestWithParam<Layout> {
protected:
    PlayerControlsTest() { page.Create(); }

    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop{loop, host};
    ui::Dialog page{IDD_MEDIAPLAYER, desktop};
};

TEST_P(PlayerControlsTest, ShowsTheWord) {
    const Layout& layout = GetParam();
    // From the opposite state, so that every control has to change.
    player::UpdateControls(page, ~layout.word & 0x7FF, "before");
    player::UpdateControls(page, layout.word, "Caf\xE9 - Ann");
    for (int id : kGoverned) {
        const bool expected =
            std::find(layout.enabled.begin(), layout.enabled.end(), id) != layout.enabled.end();
        EXPECT_EQ(page.GetDlgItem(id)->IsWindowEnabled(), expected) << "control " << id;
    }
    for (int id : {IDC_START, IDC_PAUSE, IDC_RESTART}) {
        EXPECT_EQ(page.GetDlgItem(id)->IsWindowVisible(), id == layout.shown) << "control " << id;
    }
    if (layout.shown == IDC_START) {
        EXPECT_EQ(page.GetDlgItem(IDC_START)->IsWindowEnabled(), layout.startEnabled);
    } else {
        EXPECT_TRUE(page.GetDlgItem(layout.shown)->IsWindowEnabled());
    }
    // The handheld's text, shown on the PC in its own characters.
    EXPECT_EQ(page.GetDlgItemText(IDC_STATUS), "Caf\xC3\xA9 - Ann");
}

INSTANTIATE_TEST_SUITE_P(
    Words, PlayerControlsTest,
    testing::Values(
        Layout{"Nothing", 0x000, IDC_START, false, {}},
        Layout{"ListOnly", 0x001, IDC_START, false, {IDC_PLAYLIST}},
        Layout{"Stopped",
               0x263,
               IDC_START,
               true,
               {IDC_PLAYLIST, player::kPreviousTrackId, player::kNextTrackId, IDC_VOLUP}},
        Layout{"Playing",
               0x7EF,
               IDC_PAUSE,
               false,
               {IDC_PLAYLIST, IDC_CLOSE, player::kPreviousTrackId, player::kFastReverseId,
                player::kFastForwardId, player::kNextTrackId, IDC_VOLUP, IDC_VOLDOWN}},
        Layout{"PauseWithoutPlay", 0x008, IDC_PAUSE, false, {}},
        Layout{"RestartOverPause", 0x01A, IDC_RESTART, false, {}},
        Layout{"EachBitAlone", 0x100, IDC_START, false, {player::kFastReverseId}},
        Layout{"VolumeDownAlone", 0x400, IDC_START, false, {IDC_VOLDOWN}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
