/*
 * Translates between bit words and dialog controls. UpdateControls applies a status word and text
 * to the transport buttons and status line; ShowView and CheckedView convert the view word to
 * check boxes and back. No state is kept here, so each result depends only on the arguments and
 * the dialog.
 */
#include "pages/PlayerControls.h"

#include "automation/HandheldText.h"
#include "ui/Dialog.h"

using namespace resources;

namespace player {

void UpdateControls(ui::Dialog& page, std::uint32_t word, const std::string& statusText) {
    // The page may be refreshed while it has no window; there is nothing to update then.
    if (!page.Exists()) {
        return;
    }
    const auto bit = [word](std::uint32_t mask) { return (word & mask) != 0; };
    page.EnableDlgItem(IDC_PLAYLIST, bit(kListBit));
    page.EnableDlgItem(IDC_CLOSE, bit(kStopBit));
    page.EnableDlgItem(kPreviousTrackId, bit(kPreviousBit));
    page.EnableDlgItem(kFastReverseId, bit(kFastReverseBit));
    page.EnableDlgItem(kFastForwardId, bit(kFastForwardBit));
    page.EnableDlgItem(kNextTrackId, bit(kNextBit));
    page.EnableDlgItem(IDC_VOLUP, bit(kVolumeUpBit));
    page.EnableDlgItem(IDC_VOLDOWN, bit(kVolumeDownBit));
    // Pause and Restart are never disabled: whichever is shown can be pressed.
    if (bit(kRestartBit)) {
        // Restart wins over Pause: the word 0x018 has both bits and shows only Restart. The other
        // two are hidden before the chosen one is shown, so two never appear together.
        page.ShowDlgItem(IDC_START, false);
        page.ShowDlgItem(IDC_PAUSE, false);
        page.ShowDlgItem(IDC_RESTART, true);
    } else if (bit(kPauseBit)) {
        page.ShowDlgItem(IDC_START, false);
        page.ShowDlgItem(IDC_RESTART, false);
        page.ShowDlgItem(IDC_PAUSE, true);
    } else {
        page.ShowDlgItem(IDC_RESTART, false);
        page.ShowDlgItem(IDC_PAUSE, false);
        page.ShowDlgItem(IDC_START, true);
        // Start is also the fallback when neither bit is set, so it alone needs disabling: word 0
        // shows it greyed.
        page.EnableDlgItem(IDC_START, bit(kPlayBit));
    }
    // The status text is the handheld's; the PC shows it in its own text.
    page.SetDlgItemText(IDC_STATUS, automation::FromHandheldText(statusText));
    page.RedrawWindow();
}

void ShowView(ui::Dialog& page, std::uint32_t view) {
    page.CheckDlgButton(IDC_SHOWPLAYER, (view & kShowPlayerView) != 0);
    page.CheckDlgButton(IDC_FULLSCREEN, (view & kFullScreenView) != 0);
    // Only enabling depends on the player box; the check mark stays. View 2 therefore shows Full
    // Screen checked but disabled, and CheckedView still returns 2.
    page.EnableDlgItem(IDC_FULLSCREEN, (view & kShowPlayerView) != 0);
}

std::uint32_t CheckedView(const ui::Dialog& page) {
    return (page.IsDlgButtonChecked(IDC_SHOWPLAYER) ? kShowPlayerView : 0) |
           (page.IsDlgButtonChecked(IDC_FULLSCREEN) ? kFullScreenView : 0);
}

}  // namespace player
