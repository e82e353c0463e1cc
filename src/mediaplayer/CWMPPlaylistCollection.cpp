/*
 * Fetches playlists by method call, all or by name; both results come back wrapped as a
 * CWMPPlaylistArray, even for one name.
 */
#include "mediaplayer/CWMPPlaylistCollection.h"

namespace {

constexpr int kGetAll = 553;
constexpr int kGetByName = 554;

}  // namespace

CWMPPlaylistArray CWMPPlaylistCollection::GetAll() const {
    return CWMPPlaylistArray(Call(kGetAll).AsDispatch());
}

CWMPPlaylistArray CWMPPlaylistCollection::GetByName(const std::string& name) const {
    return CWMPPlaylistArray(Call(kGetByName, {name}).AsDispatch());
}
