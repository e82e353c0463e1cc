#pragma once

#include <cstdint>

#include "automation/IConnectionPointContainer.h"
#include "itunes/IiTunes.h"
#include "targets/mpris/MprisObject.h"

namespace mpris {

// The jukebox's application object over one MPRIS player.
class MprisApplication : public itunes::IiTunes,
                         public automation::IConnectionPointContainer,
                         private MprisObject {
public:
    using MprisObject::MprisObject;

    automation::CallStatus FastForward() override;
    automation::CallStatus NextTrack() override;
    automation::CallStatus Pause() override;
    automation::CallStatus Play() override;
    automation::CallStatus PreviousTrack() override;
    automation::CallStatus Resume() override;
    automation::CallStatus Rewind() override;
    automation::CallStatus Stop() override;
    // Lets the player go: Deskwand never started it, so it keeps running.
    automation::CallStatus Quit() override;
    automation::CallStatus get_Sources(
        std::shared_ptr<itunes::IITSourceCollection>* sources) override;
    // 0 to 100 over the player's Volume of 0.0 to 1.0; set values are kept
    // within that range.
    automation::CallStatus get_SoundVolume(std::int32_t* volume) override;
    automation::CallStatus put_SoundVolume(std::int32_t volume) override;
    automation::CallStatus get_PlayerState(std::int32_t* state) override;
    automation::CallStatus get_BrowserWindow(
        std::shared_ptr<itunes::IITBrowserWindow>* window) override;
    automation::CallStatus get_CurrentTrack(std::shared_ptr<itunes::IITTrack>* track) override;
    automation::CallStatus GetPlayerButtonsState(short* previousEnabled,
                                                 std::int32_t* playPauseStopState,
                                                 short* nextEnabled) override;
    automation::CallStatus get_SoundVolumeControlEnabled(short* enabled) override;

    automation::CallStatus FindConnectionPoint(
        const std::string& interfaceId,
        std::shared_ptr<automation::IConnectionPoint>* point) override;

    // The side door of tests.
    PlayerLink& Link() const { return Player(); }

private:
    // Ends any winding, then calls the player method and lets the player
    // settle: it waits in the event loop (at most the player's settle bound) until the
    // player tells of the status to reach, or without one of a new track,
    // so that the page's poll right after the action sees the new state.
    automation::CallStatus Transport(const char* member, const char* settlesAt = nullptr);
    void SettleStatus(const char* status, std::uint64_t signalsBefore);
    void SettleTrack(const std::optional<PlayerLink::TrackInfo>& before,
                     std::uint64_t signalsBefore);
};

}  // namespace mpris
