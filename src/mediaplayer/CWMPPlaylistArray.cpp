/*
 * Reads the list's size and wraps the dispatch reference returned for an index as a CWMPPlaylist.
 */
#include "mediaplayer/CWMPPlaylistArray.h"

namespace {

constexpr int kCount = 501;
constexpr int kItem = 502;

}  // namespace

std::int32_t CWMPPlaylistArray::GetCount() const {
    return GetInt(kCount);
}

CWMPPlaylist CWMPPlaylistArray::Item(std::int32_t index) const {
    return CWMPPlaylist(Call(kItem, {index}).AsDispatch());
}
