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
    MprisFixture();
    ~MprisFixture() override;
    void SetUp() override;

    // mpv with the songs given (none: idle with an empty queue).
    void StartMpv(const std::vector<std::string>& songs = {"first.wav", "second.wav"});
    void Open();
    void Choose(const std::string& name);
    void Bytes(std::string_view codes);
    // Runs the loop until the condition holds or ms of real time passed.
    bool PumpUntil(const std::function<bool()>& done, int ms = 5000);
    // Polls the page until its status text is the one given.
    bool PollUntilStatus(const std::string& text, int ms = 5000);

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
