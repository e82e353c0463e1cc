/*
 * Serves a fixed list of playlists by count and position. The array has its own vector of shared
 * pointers, so a later library scan changes neither its length nor its order for a caller who
 * holds it.
 */
#include "targets/player/PlaylistArrayObject.h"

#include "targets/player/PlaylistObject.h"

namespace player {

namespace {
constexpr int kCount = 501;
constexpr int kItem = 502;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

PlaylistArrayObject::PlaylistArrayObject(
    std::shared_ptr<PlayerInstance> instance,
    std::vector<std::shared_ptr<const media::Playlist>> playlists)
    : PlayerObject(ObjectType::PlaylistArray, std::move(instance)),
      m_playlists(std::move(playlists)) {}

Variant PlaylistArrayObject::Answer(MemberCall& call) {
    if (call.Is(kCount, CallKind::PropertyGet, "count")) {
        return static_cast<std::int32_t>(m_playlists.size());
    }
    if (call.Is(kItem, CallKind::Method, "item", 1)) {
        const std::int32_t index = call.IntArg(0);
        // Positions count from zero: with three playlists, 0 to 2 pass, while 3 and -1 fail. An
        // empty array refuses every index.
        if (index < 0 || static_cast<std::size_t>(index) >= m_playlists.size()) {
            call.Fail("the index " + std::to_string(index) + " is out of range.");
        }
        return DispatchRef(std::make_shared<PlaylistObject>(
            Instance(), m_playlists[static_cast<std::size_t>(index)]));
    }
    call.NotFound();
}

}  // namespace player
