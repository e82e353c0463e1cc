// The player window around the real control: hidden on creation with the
// control as child 1014 filling it, automatic start switched off, resizes
// followed, the close box only hiding it, and the player's two events
// posted to the page.
#include <algorithm>

#include "mediaplayer/PlayerPageFixture.h"
#include "pages/RemoteMessages.h"
#include "resources/ResourceIds.h"

namespace {

// The constructor opens the page, so each test starts with the player window already created by
// it.
class PlayerWindowTest : public PlayerPageFixture {
protected:
    PlayerWindowTest() { Open(); }

    CWinPlayer& Window() { return page->PlayerWindow(); }
    // Looks the control up by its id among the window's children and gives null when it is not
    // there, which the tests assert on before using it.
    ui::Window* Control() {
        for (ui::Window* child : Window().Children()) {
            if (child->GetDlgCtrlID() == CWinPlayer::kPlayerId) {
                return child;
            }
        }
        return nullptr;
    }
    // Counts the messages still waiting in the queue, so delivering them brings the count back to
    // zero. The target is held weakly: an entry whose window is gone fails to lock and is left
    // out.
    int PostedToPage() const {
        const auto& posted = owner.loop.Posted();
        return static_cast<int>(std::count_if(posted.begin(), posted.end(), [&](const auto& p) {
            const auto anchor = p.first.lock();
            return anchor && *anchor == page.get() && p.second.message == WM_PLAYLISTSCHANGED;
        }));
    }
};

TEST_F(PlayerWindowTest, HiddenWithTheControlFillingIt) {
    EXPECT_TRUE(Window().Exists());
    EXPECT_FALSE(Window().IsWindowVisible());
    EXPECT_EQ(Window().GetParent(), nullptr) << "a top-level window";
    EXPECT_EQ(Window().GetWindowText(), "Deskwand - WMP");
    EXPECT_EQ(Window().IconId(), resources::IDR_MAINFRAME);
    ASSERT_NE(Control(), nullptr);
    EXPECT_TRUE(Control()->IsWindowVisible());
    // Equal rectangles mean that the control starts at the client area's origin and covers all of
    // it.
    EXPECT_EQ(Control()->GetWindowRect(), Window().GetClientRect());
    EXPECT_FALSE(page->Player().GetSettings().IsNull());
}

TEST_F(PlayerWindowTest, AutomaticStartIsOffSoChoosingDoesNotPlay) {
    Choose("Evening");
    // The condition is never true, so the pump runs to its full limit and a late automatic start
    // would still be seen.
    PumpUntil([] { return false; }, 300);
    EXPECT_NE(PlayState(), kPlaying);
}

TEST_F(PlayerWindowTest, TheControlFollowsResizes) {
    // The sizes grow and shrink, and the last is very wide and flat, so a control that kept its
    // proportions would fail.
    for (const auto& [width, height] : {std::pair{640, 400}, {120, 90}, {1000, 30}}) {
        Window().SizeFromHost(width, height);
        EXPECT_EQ(Control()->GetWindowRect(), (ui::Rect{0, 0, width, height}))
            << width << "x" << height;
    }
}

TEST_F(PlayerWindowTest, TheCloseBoxHidesWithoutAPlayerCall) {
    Window().ShowWindow(ui::SW_SHOW);
    // Showing the window may itself call the player, so the records are emptied between showing
    // and closing.
    ClearRecords();
    Window().CloseFromHost();
    EXPECT_TRUE(Window().Exists());
    EXPECT_FALSE(Window().IsWindowVisible());
    EXPECT_EQ(program->Calls().Total(), 0u) << program->Calls().Describe();
    ASSERT_NE(Control(), nullptr);
    // The next arrival shows it again.
    page->CheckDlgButton(resources::IDC_SHOWPLAYER, true);
    Bytes("S");
    EXPECT_TRUE(Window().IsWindowVisible());
}

TEST_F(PlayerWindowTest, EachPlayerEventIsOneMessageToThePage) {
    // Empties the queue of what opening left there, so that the next count starts from zero.
    owner.loop.DeliverPosted();
    drives->Insert(0, {"Track 1"});
    // Read before anything is delivered: the message is posted during the insertion itself.
    EXPECT_EQ(PostedToPage(), 1);
    owner.loop.DeliverPosted();
    music.AddM3u("Noon.m3u", {"first.wav"});
    // The watcher's descriptor only, so that the message stays posted.
    for (int round = 0; round < 500 && PostedToPage() == 0; ++round) {
        owner.loop.PollIo(10);
    }
    // The loop stops at the first message, so 1 here also means that the same round did not post a
    // second one.
    EXPECT_EQ(PostedToPage(), 1);
}

}  // namespace
