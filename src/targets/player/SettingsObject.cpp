/*
 * Reads and changes how a player starts and sounds. No value is kept here: autoStart lives in the
 * PlayerInstance, rate and volume in its Playback, so two settings objects of one player agree.
 * The rate can be read but not put.
 */
#include "targets/player/SettingsObject.h"

#include <strings.h>

namespace player {

namespace {
constexpr int kAutoStart = 101;
constexpr int kRate = 106;
constexpr int kVolume = 107;
constexpr int kIsAvailable = 113;
}  // namespace

using automation::CallKind;
using automation::Variant;

Variant SettingsObject::Answer(MemberCall& call) {
    media::Playback& playback = Instance()->GetPlayback();
    if (call.Is(kAutoStart, CallKind::PropertyGet, "autoStart")) {
        return Instance()->AutoStart();
    }
    if (call.Is(kAutoStart, CallKind::PropertyPut, "autoStart", 1)) {
        // This starts nothing by itself; PlayerControl reads the flag when a playlist is put.
        Instance()->SetAutoStart(call.BoolArg(0));
        return {};
    }
    if (call.Is(kRate, CallKind::PropertyGet, "rate")) {
        return playback.Rate();
    }
    if (call.Is(kVolume, CallKind::PropertyGet, "volume")) {
        return static_cast<std::int32_t>(playback.Volume());
    }
    if (call.Is(kVolume, CallKind::PropertyPut, "volume", 1)) {
        // The caller may go past either end: the player keeps its own range.
        playback.SetVolume(call.IntArg(0));
        return {};
    }
    if (call.Is(kIsAvailable, CallKind::PropertyGet, "isAvailable", 1)) {
        // Case is ignored, so "volume" and "VOLUME" are true as well, while "rate" is false.
        return ::strcasecmp(call.TextArg(0).c_str(), "Volume") == 0;
    }
    call.NotFound();
}

}  // namespace player
