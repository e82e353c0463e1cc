/*
 * Answers the calls of the jukebox's application object by talking to one MPRIS player. The calls
 * made here start with Enter(), directly or through Transport, and hand its failure back. Play,
 * Pause, Stop and the two skips share Transport, which sends the method and then waits for the
 * player's signals to confirm it; winding belongs to the shared Winder. The objects handed out for
 * sources, window and connection point share this object's jukebox, while a track is a copy of
 * what was read.
 */
#include "targets/mpris/MprisApplication.h"

#include <algorithm>
#include <cmath>

#include "itunes/ITunesIds.h"
#include "targets/mpris/MprisBrowserWindow.h"
#include "targets/mpris/MprisConnectionPoint.h"
#include "targets/mpris/MprisSourceCollection.h"
#include "targets/mpris/MprisTrack.h"

namespace mpris {

using automation::CallStatus;

namespace {
// Flags leave this interface as shorts holding the itunes constants, so a bool goes through here
// instead of being assigned directly.
short Boolean(bool value) {
    return value ? itunes::kTrue : itunes::kFalse;
}
}  // namespace

// The status returned is that of the player's answer alone: a settling that runs out of time does
// not turn an accepted call into a failed one.
CallStatus MprisApplication::Transport(const char* member, const char* settlesAt) {
    CallStatus status = Enter();
    if (!status.Succeeded()) {
        return status;
    }
    Box().Wind().End();
    PlayerLink& player = Player();
    // Both counters are read before the call goes out. Its wait for the reply may already handle
    // the signal that confirms it, and a count taken afterwards would hide that signal from the
    // settling.
    const std::uint64_t statusSignals = player.StatusSignals();
    const std::uint64_t trackSignals = player.TrackSignals();
    // A skip settles when the track is another than this one.
    std::optional<PlayerLink::TrackInfo> before;
    // A failed reading is treated as no track, so any track read after the skip that is not still
    // loading counts as the new one.
    if (settlesAt == nullptr && !player.GetTrack(&before).Succeeded()) {
        before.reset();
    }
    status = player.Player(member);
    if (!status.Succeeded()) {
        return status;
    }
    if (settlesAt != nullptr) {
        SettleStatus(settlesAt, statusSignals);
    } else {
        SettleTrack(before, trackSignals);
    }
    return status;
}

// The wait needs a signal that is both newer than the call and right in its text. With 4 signals
// counted before Pause, a fifth telling "Playing" does not end it, while a sixth telling "Paused"
// does.
void MprisApplication::SettleStatus(const char* status, std::uint64_t signalsBefore) {
    // Players apply a transport call after they have answered it: the one
    // reading that may already tell, else the player's own signal.
    PlayerLink& player = Player();
    std::string now;
    // A failed reading also ends the settling here, without spending the wait on a player that
    // gave no usable answer.
    if (!player.GetString(PlayerLink::kPlayerInterface, "PlaybackStatus", &now).Succeeded() ||
        now == status) {
        return;
    }
    player.Await(
        [&] {
            return player.StatusSignals() > signalsBefore && player.SignalledStatus() == status;
        },
        player.SettleMs());
}

void MprisApplication::SettleTrack(const std::optional<PlayerLink::TrackInfo>& before,
                                   std::uint64_t signalsBefore) {
    // The result is dropped: a skip may leave the player on the same track, and the call itself
    // has succeeded by then.
    PlayerLink& player = Player();
    player.AwaitTrack(before, signalsBefore, player.SettleMs());
}

CallStatus MprisApplication::FastForward() {
    CallStatus status = Enter();
    // The winding goes on after this returns; Resume and Transport are the calls here that end it.
    return status.Succeeded() ? Box().Wind().Start(Winder::Direction::Forward) : status;
}

CallStatus MprisApplication::Rewind() {
    CallStatus status = Enter();
    return status.Succeeded() ? Box().Wind().Start(Winder::Direction::Reverse) : status;
}

CallStatus MprisApplication::Resume() {
    CallStatus status = Enter();
    // Without a winding to end this succeeds and leaves the player alone, so a paused player stays
    // paused.
    if (!status.Succeeded() || Box().Wind().Winding() == Winder::Direction::None) {
        return status;
    }
    Box().Wind().End();
    return Player().Player("Play");
}

CallStatus MprisApplication::NextTrack() {
    return Transport("Next");
}
CallStatus MprisApplication::Pause() {
    return Transport("Pause", "Paused");
}
CallStatus MprisApplication::Play() {
    return Transport("Play", "Playing");
}
CallStatus MprisApplication::PreviousTrack() {
    return Transport("Previous");
}
CallStatus MprisApplication::Stop() {
    return Transport("Stop", "Stopped");
}

CallStatus MprisApplication::Quit() {
    CallStatus status = Enter();
    // Done whatever Enter() said, so that a player which has already left the bus is let go too;
    // the caller still gets the failure.
    Box().LetGo();
    return status;
}

CallStatus MprisApplication::get_Sources(std::shared_ptr<itunes::IITSourceCollection>* sources) {
    CallStatus status = Enter();
    if (status.Succeeded()) {
        *sources = std::make_shared<MprisSourceCollection>(Shared());
    }
    return status;
}

CallStatus MprisApplication::get_SoundVolume(std::int32_t* volume) {
    CallStatus status = Enter();
    double level = 0.0;
    if (status.Succeeded()) {
        status = Player().GetDouble(PlayerLink::kPlayerInterface, "Volume", &level);
    }
    // Rounded, not cut: 0.29 times 100 comes out just below 29 and would otherwise be told as 28.
    // A level above 1.0 is told as it is, so 1.3 gives 130.
    if (status.Succeeded()) {
        *volume = static_cast<std::int32_t>(std::lround(std::clamp(level, 0.0, 10.0) * 100.0));
    }
    return status;
}

CallStatus MprisApplication::put_SoundVolume(std::int32_t volume) {
    CallStatus status = Enter();
    if (!status.Succeeded()) {
        return status;
    }
    // Up to 100, or up to the player's own level when the user has set it
    // louder than that (mpv goes to 130 %): a step up never turns it down.
    double current = 0.0;
    std::int32_t ceiling = 100;
    if (Player().GetDouble(PlayerLink::kPlayerInterface, "Volume", &current).Succeeded()) {
        // With the player at 1.3 the ceiling is 130, so a request for 135 sets 1.3 and one for 120
        // sets 1.2. With the player at 0.5, or when its level can't be read, the ceiling stays 100
        // and 135 sets 1.0.
        ceiling = std::max(ceiling, static_cast<std::int32_t>(
                                        std::lround(std::clamp(current, 0.0, 10.0) * 100.0)));
    }
    const double level = std::clamp(volume, 0, ceiling) / 100.0;
    return Player().SetDouble(PlayerLink::kPlayerInterface, "Volume", level);
}

CallStatus MprisApplication::get_PlayerState(std::int32_t* state) {
    CallStatus status = Enter();
    return status.Succeeded() ? Box().PlayerState(state) : status;
}

CallStatus MprisApplication::get_BrowserWindow(std::shared_ptr<itunes::IITBrowserWindow>* window) {
    CallStatus status = Enter();
    if (status.Succeeded()) {
        *window = std::make_shared<MprisBrowserWindow>(Shared());
    }
    return status;
}

CallStatus MprisApplication::get_CurrentTrack(std::shared_ptr<itunes::IITTrack>* track) {
    CallStatus status = Enter();
    std::optional<PlayerLink::TrackInfo> info;
    if (status.Succeeded()) {
        status = Player().GetTrack(&info);
    }
    // No current track is a success with a null pointer; on failure the caller's pointer is left
    // as it was.
    if (status.Succeeded()) {
        *track = info ? std::make_shared<MprisTrack>(std::move(*info)) : nullptr;
    }
    return status;
}

CallStatus MprisApplication::GetPlayerButtonsState(short* previousEnabled,
                                                   std::int32_t* playPauseStopState,
                                                   short* nextEnabled) {
    CallStatus status = Enter();
    PlayerLink::Flags flags;
    if (status.Succeeded()) {
        // Status and abilities come from one answer, so they belong to the same moment.
        status = Player().GetFlags(&flags);
    }
    if (!status.Succeeded()) {
        return status;
    }
    // A winding player counts as moving whatever its status says, so the button offers pause, or
    // nothing if the player can't pause.
    const bool moving =
        flags.status == "Playing" || Box().Wind().Winding() != Winder::Direction::None;
    if (moving) {
        *playPauseStopState = flags.canPause ? itunes::kPauseEnabled : 0;
    } else {
        *playPauseStopState = flags.canPlay ? itunes::kPlayEnabled : 0;
    }
    *previousEnabled = Boolean(flags.canGoPrevious);
    *nextEnabled = Boolean(flags.canGoNext);
    return status;
}

CallStatus MprisApplication::get_SoundVolumeControlEnabled(short* enabled) {
    CallStatus status = Enter();
    bool control = false;
    if (status.Succeeded()) {
        status = Player().GetBool(PlayerLink::kPlayerInterface, "CanControl", &control);
    }
    if (status.Succeeded()) {
        *enabled = Boolean(control);
    }
    return status;
}

CallStatus MprisApplication::FindConnectionPoint(
    const std::string& interfaceId, std::shared_ptr<automation::IConnectionPoint>* point) {
    CallStatus status = Enter();
    if (!status.Succeeded()) {
        return status;
    }
    // Checked after Enter(), so a player that is gone is reported as such even for an unknown
    // interface.
    if (interfaceId != itunes::kEventsInterfaceId) {
        return CallStatus::Failed("No connection point for that interface.");
    }
    *point = std::make_shared<MprisConnectionPoint>(Shared());
    return status;
}

}  // namespace mpris
