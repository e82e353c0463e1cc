// The page when the player control cannot be made, and what the page does
// whatever the player: the view check boxes and the windows it moves when
// the handheld arrives and leaves.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mediaplayer/CMediaPlayerPage.h"
#include "pages/PlayerControls.h"
#include "pages/RemoteMessages.h"
#include "powerpoint/RecordingOwner.h"
#include "resources/ResourceIds.h"
#include "ui/SettingsStore.h"

using namespace resources;

namespace {

// The controls that must be disabled without a player. Pause and Restart are left out because the
// test expects them to be hidden instead.
constexpr int kTransport[] = {IDC_START,
                              IDC_CLOSE,
                              player::kPreviousTrackId,
                              player::kNextTrackId,
                              player::kFastReverseId,
                              player::kFastForwardId,
                              IDC_VOLUP,
                              IDC_VOLDOWN};

// Registers no player program with the owner, unlike PlayerPageFixture, and that is why the page
// cannot make its control.
class NoPlayerPage : public testing::Test {
protected:
    // The view has to be stored before Create, which sets the check boxes from it. Nothing is
    // polled here, so a test that needs a poll makes it itself.
    void Open(std::uint32_t storedView) {
        owner.settings.WriteProfileInt(SettingsStore::kOptions, "WMPView", storedView);
        page.Create();
        page.ShowWindow(ui::SW_SHOW);
    }
    ui::ComboBox& List() { return *page.Item<ui::ComboBox>(IDC_PLAYLIST); }
    ui::Button& Check(int id) { return *page.Item<ui::Button>(id); }

    // Declared before the page, which keeps a pointer to it and so must be destroyed first.
    RecordingOwner owner;
    CMediaPlayerPage page{&owner, &owner.mainWindow};
};

TEST_F(NoPlayerPage, SaysSoOnceAndShowsEverythingDisabled) {
    Open(0);
    // Comparing the whole list also proves that the box came up only once.
    EXPECT_EQ(owner.host.messageBoxes, std::vector<std::string>{"Cannot open Window Media Player"});
    EXPECT_FALSE(page.IsPlayerReady());
    EXPECT_EQ(List().GetCount(), 0);
    EXPECT_FALSE(List().IsWindowEnabled());
    for (int id : kTransport) {
        EXPECT_FALSE(page.GetDlgItem(id)->IsWindowEnabled()) << "control " << id;
    }
    // Start stays visible though disabled, while Pause and Restart are hidden.
    EXPECT_TRUE(page.GetDlgItem(IDC_START)->IsWindowVisible());
    EXPECT_FALSE(page.GetDlgItem(IDC_PAUSE)->IsWindowVisible());
    EXPECT_FALSE(page.GetDlgItem(IDC_RESTART)->IsWindowVisible());
    EXPECT_EQ(page.GetDlgItemText(IDC_STATUS), "No connection");

    // The player window is there, hidden and empty.
    CWinPlayer& window = page.PlayerWindow();
    // The window exists even though no control could be put into it, so code that moves it needs
    // no check for a player.
    EXPECT_TRUE(window.Exists());
    EXPECT_FALSE(window.IsWindowVisible());
    EXPECT_EQ(window.GetWindowText(), "Deskwand - WMP");
    EXPECT_EQ(window.IconId(), IDR_MAINFRAME);
    EXPECT_TRUE(window.Children().empty());
}

TEST_F(NoPlayerPage, HandheldCodesAndButtonsHaveNoEffect) {
    Open(1);
    // Polls before the frames are cleared, so that what is sent later comes from the codes and
    // handlers below.
    page.RefreshStatus();
    owner.frames.clear();
    // The explicit length of 12 keeps the leading zero byte, which would otherwise end the string
    // at once.
    for (char code : std::string("\0SWREFLNP+-Q", 12)) {
        page.OnLinkByte(static_cast<std::uint8_t>(code));
        page.RefreshStatus();
        EXPECT_EQ(page.GetStateKey(), CControlPage::kNoConnection) << "code " << code;
    }
    // Calls the handlers directly, because the disabled buttons would not let a click reach them.
    for (auto handler :
         {&CMediaPlayerPage::OnStart, &CMediaPlayerPage::OnPause, &CMediaPlayerPage::OnRestart,
          &CMediaPlayerPage::OnClose, &CMediaPlayerPage::OnPreviousTrack,
          &CMediaPlayerPage::OnNextTrack, &CMediaPlayerPage::OnFastReverse,
          &CMediaPlayerPage::OnFastForward, &CMediaPlayerPage::OnVolumeUp,
          &CMediaPlayerPage::OnVolumeDown, &CMediaPlayerPage::OnSelectPlaylist}) {
        (page.*handler)();
    }
    // Only the full state of the byte 0 went out, and no error box.
    EXPECT_EQ(owner.Texts(wire::FrameType::StatusText), std::vector<std::string>{"No connection"});
    // One word for the whole run: the state stays at no connection, so the polls after the other
    // codes add nothing.
    EXPECT_EQ(owner.Words(wire::FrameType::StatusWord), std::vector<std::uint32_t>{0});
    // The one box is the message from Open; none of the codes or handlers added another.
    EXPECT_EQ(owner.host.messageBoxes.size(), 1u);
    EXPECT_EQ(List().GetCount(), 0);
    // A refill request finds no player and leaves the list as it is.
    page.SendMessage(WM_PLAYLISTSCHANGED, 0, 0);
    EXPECT_EQ(List().GetCount(), 0);
}

// In the table the player window is shown on arrival exactly when the stored view is odd (1 or 3),
// and the windows are restored on leaving exactly when disconnects are not ignored.
struct Visit {
    const char* name;
    std::uint32_t storedView;
    bool ignoreDisconnect;
    bool playerShownOnArrival;
    bool restoredOnLeave;
};

class ArrivalTest : public NoPlayerPage, public testing::WithParamInterface<Visit> {};

// Follows one visit through arrival, a later byte, leaving and a new arrival, with the window
// states checked at each stage.
TEST_P(ArrivalTest, MovesTheWindowsEvenWithoutAPlayer) {
    const Visit& visit = GetParam();
    owner.ignoreDisconnect = visit.ignoreDisconnect;
    Open(visit.storedView);
    // The main window starts out shown, so that finding it minimized proves the arrival did it.
    owner.mainWindow.ShowWindow(ui::SW_SHOW);

    page.OnLinkByte(0);
    EXPECT_EQ(owner.mainWindow.GetShowState(), ui::ShowState::Minimized);
    EXPECT_EQ(page.PlayerWindow().IsWindowVisible(), visit.playerShownOnArrival);
    // Expected for each stored view, even those without full screen: arming does not depend on the
    // check boxes.
    EXPECT_TRUE(page.IsFullScreenArmed());

    // Later bytes are no arrival: the user's hiding of the window stays.
    page.PlayerWindow().ShowWindow(ui::SW_HIDE);
    page.OnLinkByte('L');
    EXPECT_FALSE(page.PlayerWindow().IsWindowVisible());
    // Puts the window back as the arrival left it, so that the checks after "X" see only what
    // leaving does.
    page.PlayerWindow().ShowWindow(visit.playerShownOnArrival ? ui::SW_SHOW : ui::SW_HIDE);

    page.OnLinkByte('X');
    EXPECT_EQ(owner.mainWindow.GetShowState(),
              visit.restoredOnLeave ? ui::ShowState::Normal : ui::ShowState::Minimized);
    // Leaving hides the player window only when it also restores the main window. With view 3 and
    // disconnects ignored, the player stays shown and the main window stays minimized.
    EXPECT_EQ(page.PlayerWindow().IsWindowVisible(),
              visit.playerShownOnArrival && !visit.restoredOnLeave);
    // The link counts as away even when the disconnect is ignored, and so the next byte is an
    // arrival in each case.
    EXPECT_EQ(page.GetLinkState(), CControlPage::away);

    // The next byte is an arrival again.
    owner.mainWindow.ShowWindow(ui::SW_RESTORE);
    page.OnLinkByte('+');
    EXPECT_EQ(owner.mainWindow.GetShowState(), ui::ShowState::Minimized);
}

INSTANTIATE_TEST_SUITE_P(Visits, ArrivalTest,
                         testing::Values(Visit{"PlayerHidden", 0, false, false, true},
                                         Visit{"PlayerShown", 1, false, true, true},
                                         Visit{"FullScreenWithoutShow", 2, false, false, true},
                                         Visit{"IgnoreDisconnect", 3, true, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The stored number holds two flags: 1 is Show Player and 2 is Full Screen, so 3 sets both.
struct StoredView {
    std::uint32_t stored;
    bool show;
    bool fullScreen;
};

TEST_F(NoPlayerPage, TheStoredViewSetsTheCheckBoxes) {
    for (const StoredView& view : {StoredView{0, false, false}, StoredView{1, true, false},
                                   StoredView{2, false, true}, StoredView{3, true, true}}) {
        // The boxes are set when a page is created, so each value gets its own owner and page; the
        // fixture's page is not opened here.
        RecordingOwner other;
        other.settings.WriteProfileInt(SettingsStore::kOptions, "WMPView", view.stored);
        CMediaPlayerPage fresh(&other, &other.mainWindow);
        fresh.Create();
        SCOPED_TRACE("WMPView " + std::to_string(view.stored));
        EXPECT_EQ(fresh.IsDlgButtonChecked(IDC_SHOWPLAYER), view.show);
        EXPECT_EQ(fresh.IsDlgButtonChecked(IDC_FULLSCREEN), view.fullScreen);
        // Full Screen can be chosen only with the player shown.
        EXPECT_EQ(fresh.GetDlgItem(IDC_FULLSCREEN)->IsWindowEnabled(), view.show);
    }
}

// Trace of the stored value: 0, then 1 with Show Player, 3 with Full Screen added, and 2 once Show
// Player is cleared. The Full Screen flag survives although its box is then disabled.
TEST_F(NoPlayerPage, ClickingTheCheckBoxesStoresTheViewAtOnce) {
    Open(0);
    // Shown by hand, so that the last check can tell that clearing Show Player did not hide it.
    page.PlayerWindow().ShowWindow(ui::SW_SHOW);
    const auto stored = [this] {
        // The default 99 is no valid view, so a setting that was never written cannot pass for
        // one.
        return owner.settings.GetProfileInt(SettingsStore::kOptions, "WMPView", 99);
    };
    Check(IDC_SHOWPLAYER).Click();
    EXPECT_EQ(stored(), 1u);
    EXPECT_TRUE(page.GetDlgItem(IDC_FULLSCREEN)->IsWindowEnabled());
    Check(IDC_FULLSCREEN).Click();
    EXPECT_EQ(stored(), 3u);
    Check(IDC_SHOWPLAYER).Click();
    EXPECT_EQ(stored(), 2u);
    EXPECT_FALSE(page.GetDlgItem(IDC_FULLSCREEN)->IsWindowEnabled());
    // The window is moved only at the next arrival.
    EXPECT_TRUE(page.PlayerWindow().IsWindowVisible());
}

}  // namespace
