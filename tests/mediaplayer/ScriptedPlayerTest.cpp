// What only a scripted player shows, since the real one always has an item
// once a playlist is current, keeps the volume in its range and answers
// without a trace of the order it was asked in: "Ready", the volume written
// unbounded, the order of the availability questions, and a failing full
// screen ignored.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "automation/ObjectRegistry.h"
#include "mediaplayer/CMediaPlayerPage.h"
#include "mediaplayer/ScriptedPlayer.h"
#include "powerpoint/RecordingOwner.h"
#include "resources/ResourceIds.h"
#include "ui/SettingsStore.h"

using namespace resources;

namespace {

class ScriptedPlayerTest : public testing::Test {
protected:
    void Open(std::uint32_t view = 0) {
        owner.settings.WriteProfileInt(SettingsStore::kOptions, "WMPView", view);
        owner.registry.Register("", CWMPPlayer4::kClassId, [this] { return player; });
        page.Create();
        page.ShowWindow(ui::SW_SHOW);
        ASSERT_TRUE(page.IsPlayerReady());
        ASSERT_EQ(page.Item<ui::ComboBox>(IDC_PLAYLIST)->GetCurSel(), 0)
            << "the current playlist is selected by its name";
        page.RefreshStatus();
        player->calls.clear();
    }
    // The calls made since the last look, then forgotten.
    std::vector<std::string> Calls() {
        std::vector<std::string> calls;
        calls.swap(player->calls);
        return calls;
    }

    std::shared_ptr<ScriptedPlayer> player = std::make_shared<ScriptedPlayer>();
    RecordingOwner owner;
    CMediaPlayerPage page{&owner, &owner.mainWindow};
};

TEST_F(ScriptedPlayerTest, AChosenPlaylistWithoutACurrentItemIsReady) {
    Open();
    EXPECT_EQ(page.GetStatusText(), "Ready");
    EXPECT_EQ(page.GetDlgItemText(IDC_STATUS), "Ready");
    player->hasItem = true;
    page.RefreshStatus();
    EXPECT_EQ(page.GetStatusText(), "Song - Ann");
}

TEST_F(ScriptedPlayerTest, TheVolumeIsWrittenUnbounded) {
    player->volume = 98;
    Open();
    page.OnVolumeUp();
    EXPECT_EQ(Calls(), (std::vector<std::string>{"5 get", "107 get", "107 put(103)"}));
    player->volume = 3;
    page.OnLinkByte('-');
    EXPECT_EQ(player->volume, -2);
}

TEST_F(ScriptedPlayerTest, TheAvailabilityQuestionsComeInTheirOrder) {
    Open();
    player->hasItem = true;
    page.RefreshStatus();
    std::vector<std::string> asked;
    for (const std::string& call : Calls()) {
        if (call.starts_with("62 ") || call.starts_with("113 ")) {
            asked.push_back(call);
        }
    }
    EXPECT_EQ(asked,
              (std::vector<std::string>{"62 get(stop)", "62 get(play)", "62 get(pause)",
                                        "62 get(previous)", "62 get(fastReverse)", "62 get(next)",
                                        "62 get(fastForward)", "113 get(Volume)"}));
    EXPECT_EQ(page.GetStatusWord(), 0x7EFu) << "every bit but Restart's";
}

TEST_F(ScriptedPlayerTest, AFailingFullScreenIsIgnored) {
    Open(3);
    player->failing.insert(21);
    page.OnLinkByte(0);  // arrival: armed
    player->hasItem = true;
    page.RefreshStatus();
    EXPECT_NE(std::find(player->calls.begin(), player->calls.end(), "21 put(true)"),
              player->calls.end());
    EXPECT_FALSE(page.IsFullScreenArmed());
    EXPECT_TRUE(owner.host.messageBoxes.empty());
    EXPECT_EQ(page.GetStatusText(), "Song - Ann") << "the poll went on";
}

}  // namespace
