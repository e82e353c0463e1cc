#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "itunes/CITunesPage.h"
#include "mpris/BusClient.h"
#include "mpris/MpvPlayer.h"
#include "mpris/PrivateBus.h"
#include "powerpoint/RecordingOwner.h"
#include "support/MusicFolder.h"
#include "targets/jukebox/JukeboxProgram.h"
#include "targets/mpris/JukeboxChooser.h"
#include "targets/mpris/MprisApplication.h"

// The iTunes page on a recording main window whose jukebox is chosen by
// JukeboxChooser on a private session bus. Songs of 20 seconds:
//   first.wav  "First Song" / "Artist A"
//   second.wav "Second Song" / "Artist B"
//   Evening.m3u  first, second (for Deskwand's own jukebox)
class MprisFixture : public testing::Test {
protected:
    static constexpr int kWaitMs = 20000;

    MprisFixture();
    ~MprisFixture() override;
    void SetUp() override;

    // mpv with the songs given (none: idle with an empty queue).
    void StartMpv(const std::vector<std::string>& songs = {"first.wav", "second.wav"});
    void Open();
    void Choose(const std::string& name);
    void Bytes(std::string_view codes);
    // Runs the loop until the condition holds or ms of real time passed. The
    // bound is reached only when something is wrong: a player that resumes on
    // a loaded machine may take seconds.
    bool PumpUntil(const std::function<bool()>& done, int ms = kWaitMs);
    // Polls the page until its status text is the one given.
    bool PollUntilStatus(const std::string& text, int ms = kWaitMs);
    // Polls the page until it says it joined a player, whichever.
    bool PollUntilJoined(int ms = kWaitMs);

    std::vector<std::string> Entries() const;
    std::string Selected() const;
    std::string StatusLine() const;
    std::uint32_t StatusWord() const;
    // The player behind the page's jukebox, or null for Deskwand's own.
    std::shared_ptr<mpris::PlayerLink> Player() const { return chooser.LastPlayer(); }
    std::string Uri(const std::string& song) const;

    fixtures::MusicFolder music;
    PrivateBus bus;
    std::unique_ptr<BusClient> client;
    RecordingOwner owner;
    jukebox::JukeboxProgram program;
    mpris::JukeboxChooser chooser;
    std::unique_ptr<MpvPlayer> mpv;
    std::unique_ptr<CITunesPage> page;
};
