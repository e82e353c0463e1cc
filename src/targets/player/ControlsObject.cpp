/*
 * Carries transport calls to the instance's Playback and works out which operations are available
 * now. Answer tries the members in turn through call.Is and returns an empty Variant after each
 * command. IsAvailable serves the isAvailable property alone: the commands go to Playback without
 * consulting it.
 */
#include "targets/player/ControlsObject.h"

#include <strings.h>

namespace player {

namespace {
constexpr int kPlay = 51;
constexpr int kStop = 52;
constexpr int kPause = 53;
constexpr int kFastForward = 54;
constexpr int kFastReverse = 55;
constexpr int kNext = 58;
constexpr int kPrevious = 59;
constexpr int kIsAvailable = 62;
}  // namespace

using automation::CallKind;
using automation::Variant;
using media::PlayState;

bool ControlsObject::IsAvailable(const media::Playback& playback, const std::string& operation) {
    const PlayState state = playback.State();
    const std::optional<std::size_t> index = playback.CurrentIndex();
    // The playlist is looked at only when there is a current index; without one the count is 0,
    // and play, next and previous all come out false.
    const std::size_t count = index ? playback.CurrentPlaylist()->tracks.size() : 0;
    const bool scanning = state == PlayState::ScanForward || state == PlayState::ScanReverse;
    const bool moving = state == PlayState::Playing || scanning;
    // Letter case does not matter, so "FASTFORWARD" is taken as fastForward.
    const auto is = [&](const char* name) { return ::strcasecmp(operation.c_str(), name) == 0; };
    if (is("play")) {
        // Scanning is a state apart from Playing, so play is available during a scan.
        return index && state != PlayState::Playing && state != PlayState::Transitioning;
    }
    if (is("stop")) {
        return moving || state == PlayState::Paused || state == PlayState::Transitioning;
    }
    if (is("pause")) {
        return moving;
    }
    if (is("fastForward") || is("fastReverse")) {
        return moving;
    }
    if (is("next")) {
        // With 3 tracks, index 1 gives 2 < 3 and allows next, while index 2 gives 3 < 3 and does
        // not. Adding to the index avoids count - 1, which would wrap at a count of 0.
        return index && *index + 1 < count;
    }
    if (is("previous")) {
        return index && *index > 0;
    }
    return false;
}

Variant ControlsObject::Answer(MemberCall& call) {
    media::Playback& playback = Instance()->GetPlayback();
    if (call.Is(kPlay, CallKind::Method, "play")) {
        playback.Play();
        return {};
    }
    if (call.Is(kStop, CallKind::Method, "stop")) {
        playback.Stop();
        return {};
    }
    if (call.Is(kPause, CallKind::Method, "pause")) {
        playback.Pause();
        return {};
    }
    if (call.Is(kFastForward, CallKind::Method, "fastForward")) {
        playback.FastForward();
        return {};
    }
    if (call.Is(kFastReverse, CallKind::Method, "fastReverse")) {
        playback.FastReverse();
        return {};
    }
    if (call.Is(kNext, CallKind::Method, "next")) {
        playback.Next();
        return {};
    }
    if (call.Is(kPrevious, CallKind::Method, "previous")) {
        playback.Previous();
        return {};
    }
    if (call.Is(kIsAvailable, CallKind::PropertyGet, "isAvailable", 1)) {
        return IsAvailable(playback, call.TextArg(0));
    }
    call.NotFound();
}

}  // namespace player
