/*
 * Declares, as pure virtual calls, how the page controls playback and volume and reaches the
 * jukebox's sources, browser window and current track. Each call returns a CallStatus, so results
 * come back through pointer parameters.
 */
#pragma once

#include <cstdint>
#include <memory>

#include "itunes/IITBrowserWindow.h"
#include "itunes/IITDispatch.h"
#include "itunes/IITSourceCollection.h"
#include "itunes/IITTrack.h"

namespace itunes {

// The jukebox application, as far as the page calls it; slots as published.
class IiTunes : public IITDispatch {
public:
    virtual automation::CallStatus FastForward() = 0;    // slot 8
    virtual automation::CallStatus NextTrack() = 0;      // slot 9
    virtual automation::CallStatus Pause() = 0;          // slot 10
    virtual automation::CallStatus Play() = 0;           // slot 11
    virtual automation::CallStatus PreviousTrack() = 0;  // slot 14
    virtual automation::CallStatus Resume() = 0;         // slot 15
    virtual automation::CallStatus Rewind() = 0;         // slot 16
    virtual automation::CallStatus Stop() = 0;           // slot 17
    virtual automation::CallStatus Quit() = 0;           // slot 29
    // The way down to a playlist is get_Item on these sources, get_Playlists on the source, then
    // get_Item again. Both indexes are 1-based, so the page's pair {2, 3} stands for the third
    // playlist of the second source.
    virtual automation::CallStatus get_Sources(
        std::shared_ptr<IITSourceCollection>* sources) = 0;                    // slot 30
    virtual automation::CallStatus get_SoundVolume(std::int32_t* volume) = 0;  // slot 35
    virtual automation::CallStatus put_SoundVolume(std::int32_t volume) = 0;   // slot 36
    virtual automation::CallStatus get_PlayerState(std::int32_t* state) = 0;   // slot 39
    virtual automation::CallStatus get_BrowserWindow(
        std::shared_ptr<IITBrowserWindow>* window) = 0;  // slot 58
    virtual automation::CallStatus get_CurrentTrack(std::shared_ptr<IITTrack>* track) = 0;  // 62
    // The two shorts are automation booleans, where true is -1 (kTrue) and not 1; kPlayEnabled and
    // kPauseEnabled are values of playPauseStopState.
    virtual automation::CallStatus GetPlayerButtonsState(short* previousEnabled,
                                                         std::int32_t* playPauseStopState,
                                                         short* nextEnabled) = 0;      // slot 77
    virtual automation::CallStatus get_SoundVolumeControlEnabled(short* enabled) = 0;  // 86
};

}  // namespace itunes
