/*
 * Hands out the library's playlists, all of them or those of one name, wrapped in a
 * PlaylistArrayObject. The library is asked again on every call, so a new call sees the result of
 * the latest scan.
 */
#include "targets/player/PlaylistCollectionObject.h"

#include "targets/player/PlaylistArrayObject.h"

namespace player {

namespace {
constexpr int kGetAll = 553;
constexpr int kGetByName = 554;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

Variant PlaylistCollectionObject::Answer(MemberCall& call) {
    const auto& playlists = Instance()->GetLibrary().Playlists();
    if (call.Is(kGetAll, CallKind::Method, "getAll")) {
        return DispatchRef(std::make_shared<PlaylistArrayObject>(Instance(), playlists));
    }
    if (call.Is(kGetByName, CallKind::Method, "getByName", 1)) {
        const std::string& name = call.TextArg(0);
        std::vector<std::shared_ptr<const media::Playlist>> named;
        for (const auto& playlist : playlists) {
            // The comparison is exact, including case. Playlists that share a name are all
            // returned, and no match gives an empty array, not an error.
            if (playlist->name == name) {
                named.push_back(playlist);
            }
        }
        return DispatchRef(std::make_shared<PlaylistArrayObject>(Instance(), std::move(named)));
    }
    call.NotFound();
}

}  // namespace player
