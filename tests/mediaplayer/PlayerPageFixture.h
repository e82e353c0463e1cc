#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "mediaplayer/CMediaPlayerPage.h"
#include "powerpoint/RecordingOwner.h"
#include "support/MusicFolder.h"
#include "targets/media/AudioOutput.h"
#include "targets/media/ManualCdDrives.h"
#include "targets/player/PlayerProgram.h"

// The media player page on a recording main window, with the real player
// control registered over a music folder made for the test, one drive the
// test loads, and the silent output.
class PlayerPageFixture : public testing::Test {
public:  // for the tables of cases, which act on the fixture
    static constexpr int kPlaying = 3;

    PlayerPageFixture();
    ~PlayerPageFixture() override;

    // Creates the page window (its initialisation makes the control) and
    // shows it, then polls once as the connected main window would.
    void Open();
    // The user picks the list entry with that text.
    void Choose(const std::string& name);
    // Open, Choose, Start, and waits until the player plays; records cleared.
    void StartPlaying(const std::string& name);
    // Clicks a button that the user can click; a failure when it cannot be.
    void Press(int id);
    void Bytes(std::string_view codes);
    // Runs the loop (the player's bus and timers, posted messages) until the
    // condition holds or ms of real time passed; the condition at the end.
    bool PumpUntil(const std::function<bool()>& done, int ms = 5000);
    bool WaitForState(int state, int ms = 5000);
    // Polls the page as the timer would until it reports playing, with that
    // text unless it is empty.
    bool PollUntilPlaying(const std::string& text = "", int ms = 5000);
    void ClearRecords();

    std::vector<std::string> Entries() const;
    // The selected entry's text, or "(none)".
    std::string Selected() const;
    std::vector<std::string> StatusTextsSent() const;
    std::vector<std::uint32_t> StatusWordsSent() const;
    int PlayState() const { return page->Player().GetPlayState(); }
    double Rate() const { return page->Player().GetSettings().GetRate(); }
    // "Type DISPID kind" of each player call since the last ClearRecords.
    std::vector<std::string> CallsMade() const;

    media::AudioOutput output{"autoaudiosink", true};
    fixtures::MusicFolder music;
    RecordingOwner owner;
    std::shared_ptr<media::ManualCdDrives> drives = std::make_shared<media::ManualCdDrives>(1);
    std::unique_ptr<player::PlayerProgram> program;
    std::unique_ptr<CMediaPlayerPage> page;
};
