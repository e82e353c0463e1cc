/*
 * Drives the iTunes page with codes and button presses, and checks what they do to the jukebox, to
 * the two windows and to the stored view setting. Commands go in through the fixture's Bytes and
 * Press; results are read from the jukebox program, the page's controls and the recording owner.
 * Settings and RefuseToStart have to be in place before Open, because creating the page starts the
 * jukebox. Tests that loop over cases close the target after each one, before the next Open
 * replaces the page.
 */
#include <gtest/gtest.h>

#include "itunes/ITunesPageFixture.h"
#include "resources/ResourceIds.h"
#include "ui/Window.h"

using namespace resources;

class ActionsTest : public ITunesPageFixture {
protected:
    // Minimised, or not shown yet: either way out of the user's sight.
    bool BrowserOutOfSight() {
        return !Browser().IsWindowVisible() || Browser().GetShowState() == ui::ShowState::Minimized;
    }
};

// A second wind code cancels winding, whichever direction it names. With "NP", N starts fast
// forward and P returns to normal play instead of rewinding.
TEST_F(ActionsTest, WindingTogglesWithTheOtherWindButton) {
    struct Case {
        const char* name;
        const char* codes;  // after Start
        int state;
    };
    const Case cases[] = {
        {">> fast forwards", "N", itunes::kPlayerFastForward},
        {"<< rewinds", "P", itunes::kPlayerRewind},
        {"<< during fast forward resumes", "NP", itunes::kPlayerPlaying},
        {">> while rewinding resumes", "PN", itunes::kPlayerPlaying},
        {">> twice resumes", "NN", itunes::kPlayerPlaying},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartPlaying("Evening");
        Bytes(c.codes);
        EXPECT_EQ(PlayerState(), c.state);
        page->CloseTarget();
    }
}

// The step is 5. From 98 the page asks for 103 and the player keeps 100; the next step down asks
// for 95, so it starts from the clamped volume and not from 103.
TEST_F(ActionsTest, TheVolumeStepIsAskedForUnclampedAndTheJukeboxClamps) {
    StartPlaying("Evening");
    program.Running()->Player().SetVolume(98);
    Bytes("+");
    EXPECT_EQ(program.Probe().lastVolumeAsked, 103);
    EXPECT_EQ(program.Running()->Player().Volume(), 100);
    // StartPlaying ends by clearing the recorded frames, so a frame found here could only come
    // from the volume code.
    EXPECT_TRUE(owner.frames.empty()) << "the volume keys do not poll";
    Press(IDC_VOLDOWN);
    EXPECT_EQ(program.Probe().lastVolumeAsked, 95);
}

TEST_F(ActionsTest, TheCodesDriveTheJukebox) {
    StartPlaying("Evening");
    Bytes("L");
    EXPECT_EQ(program.Running()->Player().CurrentIndex(), 1u);
    Bytes("F");
    EXPECT_EQ(program.Running()->Player().CurrentIndex(), 0u);
    Bytes("W");
    EXPECT_EQ(program.Running()->Player().State(), media::PlayState::Paused);
    Bytes("R");  // Resume, then Play
    // Playing is reached only as the loop runs, so this waits for it, whereas the other states are
    // checked directly after their codes.
    EXPECT_TRUE(PumpUntil([&] { return PlayerState() == itunes::kPlayerPlaying; }));
    Bytes("E");
    EXPECT_EQ(program.Running()->Player().State(), media::PlayState::Stopped);
    // The status text is brought up to date by a poll, so one is made before reading it.
    page->RefreshStatus();
    EXPECT_EQ(page->GetStatusText(), "Ready");
}

TEST_F(ActionsTest, ArrivalShowsTheBrowserByTheCheckBoxesAndLeaveRestores) {
    struct Case {
        const char* name;
        std::uint32_t storedView;
        bool shown;
        ui::ShowState browser;  // when shown
        bool fullScreenEnabled;
    };
    // The stored view is a pair of bits: 1 shows the player and 2 asks for full screen. Only 3
    // gives a maximised browser; with 2 alone the full screen box stays ticked but disabled, and
    // the browser stays out of sight.
    const Case cases[] = {
        {"hidden player", 0, false, ui::ShowState::Minimized, false},
        {"shown player", 1, true, ui::ShowState::Normal, true},
        {"shown full screen", 3, true, ui::ShowState::Maximized, true},
        {"full screen without the player (stored 2)", 2, false, ui::ShowState::Minimized, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        owner.settings.WriteProfileInt("Options", "iTunesView", c.storedView);
        Open();
        EXPECT_TRUE(BrowserOutOfSight()) << "minimised at start-up";
        EXPECT_EQ(page->IsDlgButtonChecked(IDC_FULLSCREEN), (c.storedView & 2) != 0);
        EXPECT_EQ(page->GetDlgItem(IDC_FULLSCREEN)->IsWindowEnabled(), c.fullScreenEnabled);
        // A zero byte announces the arrival and X the leave. The string is built by count because
        // a "\0" literal would convert to an empty string.
        Bytes(std::string(1, '\0'));
        EXPECT_EQ(owner.mainWindow.GetShowState(), ui::ShowState::Minimized);
        EXPECT_EQ(!BrowserOutOfSight(), c.shown);
        if (c.shown) {
            EXPECT_EQ(Browser().GetShowState(), c.browser);
        }
        Bytes("X");
        EXPECT_EQ(owner.mainWindow.GetShowState(), ui::ShowState::Normal);
        EXPECT_TRUE(BrowserOutOfSight());
        page->CloseTarget();
    }
}

TEST_F(ActionsTest, WithIgnoreDisconnectLeaveChangesNoWindow) {
    owner.settings.WriteProfileInt("Options", "iTunesView", 1);
    owner.ignoreDisconnect = true;
    Open();
    Bytes(std::string(1, '\0'));
    ASSERT_EQ(Browser().GetShowState(), ui::ShowState::Normal);
    Bytes("X");
    // The main window stays minimised from the arrival, which shows that the leave was ignored for
    // both windows.
    EXPECT_EQ(owner.mainWindow.GetShowState(), ui::ShowState::Minimized);
    EXPECT_EQ(Browser().GetShowState(), ui::ShowState::Normal);
}

TEST_F(ActionsTest, TheViewCheckBoxesAreStoredAtOnce) {
    Open();
    page->Item<ui::Button>(IDC_SHOWPLAYER)->Click();
    // The default of 9 lies outside the values 0 to 3 that the two boxes can form, so a setting
    // that was never written cannot pass. The clicks lead from 1 to 3 to 2: unticking the player
    // keeps the full screen bit but disables its box.
    EXPECT_EQ(owner.settings.GetProfileInt("Options", "iTunesView", 9), 1u);
    EXPECT_TRUE(page->GetDlgItem(IDC_FULLSCREEN)->IsWindowEnabled());
    page->Item<ui::Button>(IDC_FULLSCREEN)->Click();
    EXPECT_EQ(owner.settings.GetProfileInt("Options", "iTunesView", 9), 3u);
    page->Item<ui::Button>(IDC_SHOWPLAYER)->Click();
    EXPECT_EQ(owner.settings.GetProfileInt("Options", "iTunesView", 9), 2u);
    EXPECT_FALSE(page->GetDlgItem(IDC_FULLSCREEN)->IsWindowEnabled());
}

TEST_F(ActionsTest, WithoutTheJukeboxCodesDoNothingButTheWindowsStillMove) {
    program.RefuseToStart(true);
    Open();
    // The explicit length of 10 is needed because the codes begin with a zero byte, where a plain
    // literal would end. That byte and the final X are the arrival and the leave, so the main
    // window is minimised and restored even with no jukebox.
    Bytes(std::string("\0SNPL+-WEX", 10));
    EXPECT_EQ(program.Probe().TotalCalls(), 0);
    EXPECT_EQ(owner.mainWindow.GetShowState(), ui::ShowState::Normal) << "restored by the leave";
    for (int id : {IDC_PLAYLIST, IDC_START, IDC_CLOSE, IDC_FIRST, IDC_PREVIOUS, IDC_NEXT, IDC_LAST,
                   IDC_VOLUP, IDC_VOLDOWN}) {
        EXPECT_FALSE(page->GetDlgItem(id)->IsWindowEnabled()) << "control " << id;
    }
}
