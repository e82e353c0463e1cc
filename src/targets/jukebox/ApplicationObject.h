#pragma once

#include "automation/IConnectionPointContainer.h"
#include "itunes/IiTunes.h"
#include "targets/jukebox/JukeboxObject.h"

namespace jukebox {

// The jukebox application as its clients call it: transport, volume, the
// sources, the browser window, the current track, and its events.
class ApplicationObject : public itunes::IiTunes,
                          public automation::IConnectionPointContainer,
                          private JukeboxObject {
public:
    using JukeboxObject::JukeboxObject;

    automation::CallStatus FastForward() override;
    automation::CallStatus NextTrack() override;
    automation::CallStatus Pause() override;
    automation::CallStatus Play() override;
    automation::CallStatus PreviousTrack() override;
    automation::CallStatus Resume() override;
    automation::CallStatus Rewind() override;
    automation::CallStatus Stop() override;
    automation::CallStatus Quit() override;
    automation::CallStatus get_Sources(
        std::shared_ptr<itunes::IITSourceCollection>* sources) override;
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

private:
    // Runs a transport step on playback after a successful Enter.
    template <class Step>
    automation::CallStatus Transport(const char* member, Step step);
    // The track that plays, is paused or is wound, or null.
    const media::Track* PlayingTrack() const;
};

}  // namespace jukebox
