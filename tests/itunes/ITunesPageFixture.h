#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "itunes/CITunesPage.h"
#include "itunes/ITunesIds.h"
#include "powerpoint/RecordingOwner.h"
#include "support/MusicFolder.h"
#include "targets/jukebox/JukeboxProgram.h"
#include "targets/jukebox/JukeboxWindow.h"

// The iTunes page on a recording main window, with the jukebox program
// registered over a music folder made for the test (the sample library)
// and the silent output. The page is made by Open(), after the test has
// set up the folder, the settings and the program's side door.
class ITunesPageFixture : public testing::Test {
protected:
    ITunesPageFixture();
    ~ITunesPageFixture() override;

    // Creates the page window (its initialisation starts the jukebox) and
    // shows it, then polls once as the connected main window would.
    void Open();
    // The user picks the list entry with that text.
    void Choose(const std::string& name);
    // Open, Choose, Start, and waits until the jukebox plays; records cleared.
    void StartPlaying(const std::string& name);
    void Press(int id);
    void Bytes(std::string_view codes);
    // Runs the loop (playback's bus and timers, the folder watcher, posted
    // messages) until the condition holds or ms of real time passed.
    bool PumpUntil(const std::function<bool()>& done, int ms = 5000);
    void ClearRecords();

    std::vector<std::string> Entries() const;
    // The selected entry's text, or "(none)".
    std::string Selected() const;
    std::vector<std::string> StatusTextsSent() const;
    std::vector<std::uint32_t> StatusWordsSent() const;
    std::string StatusLine() const;
    int PlayerState();
    jukebox::JukeboxWindow& Browser() { return program.Running()->Window(); }

    std::vector<std::filesystem::path> folders;
    fixtures::MusicFolder music;
    RecordingOwner owner;
    jukebox::JukeboxProgram program;
    std::unique_ptr<CITunesPage> page;
};
