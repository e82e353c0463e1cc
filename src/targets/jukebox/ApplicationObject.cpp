/*
 * Answers the jukebox's automation calls by passing them to the shared jukebox, Box(), and its
 * player. Each method first calls Enter with its own name and, when that fails, returns the status
 * without writing its out parameters. Objects handed out are made anew per call and share the same
 * Box() and Probe(), so two results for the same thing are different pointers.
 */
#include "targets/jukebox/ApplicationObject.h"

#include "itunes/ITunesIds.h"
#include "targets/jukebox/BrowserWindowObject.h"
#include "targets/jukebox/ConnectionPointObject.h"
#include "targets/jukebox/SourceCollectionObject.h"
#include "targets/jukebox/TrackObject.h"

namespace jukebox {

using media::PlayState;

// The returned status is that of Enter alone; what the step does to the player is not reported
// back. The template can be defined in this source file because only the methods here use it.
template <class Step>
automation::CallStatus ApplicationObject::Transport(const char* member, Step step) {
    automation::CallStatus status = Enter(member);
    if (status.Succeeded()) {
        step(Box()->Player());
    }
    return status;
}

// In a state not listed, such as stopped, this gives null without asking the player for its track.
// get_CurrentTrack and GetPlayerButtonsState both rely on it to tell whether something is playing,
// paused or winding.
const media::Track* ApplicationObject::PlayingTrack() const {
    const media::Playback& playback = Box()->Player();
    switch (playback.State()) {
        case PlayState::Playing:
        case PlayState::Paused:
        case PlayState::ScanForward:
        case PlayState::ScanReverse:
        case PlayState::Transitioning:
            return playback.CurrentTrack();
        default:
            return nullptr;
    }
}

automation::CallStatus ApplicationObject::FastForward() {
    return Transport("FastForward", [](media::Playback& p) { p.FastForward(); });
}

automation::CallStatus ApplicationObject::NextTrack() {
    return Transport("NextTrack", [](media::Playback& p) { p.Next(); });
}

automation::CallStatus ApplicationObject::Pause() {
    return Transport("Pause", [](media::Playback& p) { p.Pause(); });
}

automation::CallStatus ApplicationObject::Play() {
    // Play during playing is left out, so a repeated call does not reach the player; from a pause
    // or winding it does.
    return Transport("Play", [](media::Playback& p) {
        if (p.State() != PlayState::Playing) {
            p.Play();
        }
    });
}

automation::CallStatus ApplicationObject::PreviousTrack() {
    return Transport("PreviousTrack", [](media::Playback& p) { p.Previous(); });
}

automation::CallStatus ApplicationObject::Resume() {
    // Back to playing from winding or a pause; a stopped jukebox stays so.
    return Transport("Resume", [](media::Playback& p) {
        // Transitioning and Playing are not listed, so Resume leaves them alone as well.
        const PlayState state = p.State();
        if (state == PlayState::ScanForward || state == PlayState::ScanReverse ||
            state == PlayState::Paused) {
            p.Play();
        }
    });
}

automation::CallStatus ApplicationObject::Rewind() {
    return Transport("Rewind", [](media::Playback& p) { p.FastReverse(); });
}

automation::CallStatus ApplicationObject::Stop() {
    return Transport("Stop", [](media::Playback& p) { p.Stop(); });
}

// Acts on the whole jukebox and not on the player, so it does not go through Transport. A second
// Quit succeeds too, as the jukebox ignores it.
automation::CallStatus ApplicationObject::Quit() {
    automation::CallStatus status = Enter("Quit");
    if (status.Succeeded()) {
        Box()->Quit();
    }
    return status;
}

automation::CallStatus ApplicationObject::get_Sources(
    std::shared_ptr<itunes::IITSourceCollection>* sources) {
    automation::CallStatus status = Enter("get_Sources");
    if (status.Succeeded()) {
        *sources = std::make_shared<SourceCollectionObject>(Box(), Probe());
    }
    return status;
}

automation::CallStatus ApplicationObject::get_SoundVolume(std::int32_t* volume) {
    automation::CallStatus status = Enter("get_SoundVolume");
    if (status.Succeeded()) {
        *volume = Box()->Player().Volume();
    }
    return status;
}

// The value is noted in the probe before Enter runs, so it is recorded as asked even when the call
// is then refused: 150 is kept as 150.
automation::CallStatus ApplicationObject::put_SoundVolume(std::int32_t volume) {
    // The jukebox clamps what it is given to 0..100.
    Probe()->lastVolumeAsked = volume;
    return Transport("put_SoundVolume", [volume](media::Playback& p) { p.SetVolume(volume); });
}

// A paused player is reported as stopped here, because the jukebox has no separate code for a
// pause.
automation::CallStatus ApplicationObject::get_PlayerState(std::int32_t* state) {
    automation::CallStatus status = Enter("get_PlayerState");
    if (status.Succeeded()) {
        *state = Box()->PlayerState();
    }
    return status;
}

automation::CallStatus ApplicationObject::get_BrowserWindow(
    std::shared_ptr<itunes::IITBrowserWindow>* window) {
    automation::CallStatus status = Enter("get_BrowserWindow");
    if (status.Succeeded()) {
        *window = std::make_shared<BrowserWindowObject>(Box(), Probe());
    }
    return status;
}

// Nothing playing is not an error: the call succeeds and the track is null.
automation::CallStatus ApplicationObject::get_CurrentTrack(
    std::shared_ptr<itunes::IITTrack>* track) {
    automation::CallStatus status = Enter("get_CurrentTrack");
    if (status.Succeeded()) {
        // The index is read without a check once PlayingTrack() is not null, so the player must
        // have an index whenever it has a current track.
        const media::Playback& playback = Box()->Player();
        *track = PlayingTrack() != nullptr
                     ? std::make_shared<TrackObject>(Box(), Probe(), playback.CurrentPlaylist(),
                                                     *playback.CurrentIndex())
                     : nullptr;
    }
    return status;
}

automation::CallStatus ApplicationObject::GetPlayerButtonsState(short* previousEnabled,
                                                                std::int32_t* playPauseStopState,
                                                                short* nextEnabled) {
    automation::CallStatus status = Enter("GetPlayerButtonsState");
    if (!status.Succeeded()) {
        return status;
    }
    const media::Playback& playback = Box()->Player();
    const auto& playlist = playback.CurrentPlaylist();
    // No playlist counts as an empty one, which turns all three answers off.
    const std::size_t count = playlist ? playlist->tracks.size() : 0;
    const std::optional<std::size_t> index = playback.CurrentIndex();
    // A pause has a current track but does not move, so the button then offers play. With 3 tracks
    // and index 2 while playing, the results are kPauseEnabled, previous on and next off. Previous
    // is also on at index 0; only a missing index or an empty list turns it off.
    const bool moving = PlayingTrack() != nullptr && playback.State() != PlayState::Paused;
    *playPauseStopState = count == 0 ? 0 : moving ? itunes::kPauseEnabled : itunes::kPlayEnabled;
    *previousEnabled = count > 0 && index ? itunes::kTrue : itunes::kFalse;
    *nextEnabled = count > 0 && index && *index + 1 < count ? itunes::kTrue : itunes::kFalse;
    return status;
}

// The volume can be set in any player state, so the answer does not depend on the player.
automation::CallStatus ApplicationObject::get_SoundVolumeControlEnabled(short* enabled) {
    automation::CallStatus status = Enter("get_SoundVolumeControlEnabled");
    if (status.Succeeded()) {
        *enabled = itunes::kTrue;
    }
    return status;
}

automation::CallStatus ApplicationObject::FindConnectionPoint(
    const std::string& interfaceId, std::shared_ptr<automation::IConnectionPoint>* point) {
    automation::CallStatus status = Enter("FindConnectionPoint");
    if (!status.Succeeded()) {
        return status;
    }
    // The probe's withoutEvents makes the jukebox answer as if it did not know the events
    // interface; *point is not written then.
    if (interfaceId != itunes::kEventsInterfaceId || Probe()->withoutEvents) {
        return automation::CallStatus::Failed("No connection point for that interface.");
    }
    *point = std::make_shared<ConnectionPointObject>(Box(), Probe());
    return status;
}

}  // namespace jukebox
