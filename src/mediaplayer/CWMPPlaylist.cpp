/*
 * Reads a playlist's item count and name through fixed dispatch ids.
 */
#include "mediaplayer/CWMPPlaylist.h"

namespace {

constexpr int kCount = 201;
constexpr int kName = 202;

}  // namespace

std::int32_t CWMPPlaylist::GetCount() const {
    return GetInt(kCount);
}

std::string CWMPPlaylist::GetName() const {
    return GetText(kName);
}
