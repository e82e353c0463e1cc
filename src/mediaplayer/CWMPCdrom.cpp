/*
 * Reads a drive's playlist property and wraps the returned object.
 */
#include "mediaplayer/CWMPCdrom.h"

namespace {

constexpr int kPlaylist = 252;

}  // namespace

CWMPPlaylist CWMPCdrom::GetPlaylist() const {
    return CWMPPlaylist(GetRef(kPlaylist));
}
