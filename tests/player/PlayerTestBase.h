#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "RecordingSink.h"
#include "automation/ObjectRegistry.h"
#include "support/MusicFolder.h"
#include "targets/media/ManualCdDrives.h"
#include "targets/player/PlayerProgram.h"
#include "ui/Desktop.h"
#include "ui/ManualEventLoop.h"
#include "ui/RecordingHost.h"

// The player control on a manual desktop over a music folder made for the
// test, a drive the test loads, and the silent output; with helpers that
// make calls by DISPID the way the page does.
class PlayerTestBase : public testing::Test {
protected:
    using DispatchRef = automation::DispatchRef;
    using Variant = automation::Variant;

    // Player
    static constexpr int kControls = 4, kSettings = 5, kCurrentMedia = 6, kPlaylistCollection = 9,
                         kPlayState = 10, kCurrentPlaylist = 13, kCdromCollection = 14,
                         kFullScreen = 21;
    // Controls
    static constexpr int kPlay = 51, kStop = 52, kPause = 53, kFastForward = 54, kFastReverse = 55,
                         kNext = 58, kPrevious = 59, kIsAvailable = 62;
    // Settings
    static constexpr int kAutoStart = 101, kRate = 106, kVolume = 107, kVolumeAvailable = 113;
    // Media, Playlist, PlaylistCollection, PlaylistArray, CdromCollection, Cdrom
    static constexpr int kGetItemInfo = 761, kMediaName = 764, kPlaylistCount = 201,
                         kPlaylistName = 202, kGetAll = 553, kGetByName = 554, kArrayCount = 501,
                         kArrayItem = 502, kCdromCount = 301, kCdromItem = 302,
                         kCdromPlaylist = 252;
    // Events
    static constexpr int kCdromMediaChange = 5701, kPlaylistCollectionChange = 5810;

    PlayerTestBase();
    ~PlayerTestBase() override;

    static Variant Get(const DispatchRef& object, int dispid, std::vector<Variant> args = {});
    static DispatchRef GetRef(const DispatchRef& object, int dispid) {
        return Get(object, dispid).AsDispatch();
    }
    static Variant Call(const DispatchRef& object, int dispid, std::vector<Variant> args = {});
    static void Put(const DispatchRef& object, int dispid, Variant value);

    // The control, made on first use (after the test has filled the folder).
    DispatchRef Player();
    DispatchRef Controls() { return GetRef(Player(), kControls); }
    DispatchRef Settings() { return GetRef(Player(), kSettings); }

    // The library playlists' names, in getAll order.
    std::vector<std::string> LibraryNames();
    // Makes the library playlist of that name current, automatic start off.
    void Choose(const std::string& name);
    void Control(int dispid) { Call(Controls(), dispid); }
    int PlayState() { return Get(Player(), kPlayState).AsInt(); }
    // "name - author", the name alone, or "" without a current item.
    std::string CurrentItem();
    bool Available(const std::string& operation) {
        return Get(Controls(), kIsAvailable, {operation}).AsBool();
    }

    // Lets the loop run (the player's bus, timers and watcher) until the
    // condition holds or `ms` of real time have passed. Returns the condition.
    bool PumpUntil(const std::function<bool()>& done, int ms = 5000);
    bool WaitForState(int state, int ms = 5000) {
        return PumpUntil([&] { return PlayState() == state; }, ms);
    }

    media::AudioOutput output{"autoaudiosink", true};
    fixtures::MusicFolder music;
    // The control's music folder, when not the music folder itself.
    std::filesystem::path folder;
    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop{loop, host};
    std::shared_ptr<media::ManualCdDrives> drives = std::make_shared<media::ManualCdDrives>(1);
    std::unique_ptr<player::PlayerProgram> program;

private:
    DispatchRef m_player;
};
