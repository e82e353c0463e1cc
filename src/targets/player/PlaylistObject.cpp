/*
 * Answers the track count and the name of one playlist. Shared ownership keeps that playlist alive
 * here even if nothing else holds it any longer.
 */
#include "targets/player/PlaylistObject.h"

namespace player {

namespace {
constexpr int kCount = 201;
constexpr int kName = 202;
}  // namespace

using automation::CallKind;
using automation::Variant;

// The playlist must not be null, since Answer reads through it; PlayerControl checks before making
// one.
PlaylistObject::PlaylistObject(std::shared_ptr<PlayerInstance> instance,
                               std::shared_ptr<const media::Playlist> playlist)
    : PlayerObject(ObjectType::Playlist, std::move(instance)), m_playlist(std::move(playlist)) {}

Variant PlaylistObject::Answer(MemberCall& call) {
    if (call.Is(kCount, CallKind::PropertyGet, "count")) {
        return static_cast<std::int32_t>(m_playlist->tracks.size());
    }
    if (call.Is(kName, CallKind::PropertyGet, "name")) {
        return m_playlist->name;
    }
    call.NotFound();
}

}  // namespace player
