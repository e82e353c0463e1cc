/*
 * Leads from a drive to its disc: the one member answered asks the instance for the playlist of
 * drive m_drive and wraps it in a new PlaylistObject at each read.
 */
#include "targets/player/CdromObject.h"

#include "targets/player/PlaylistObject.h"

namespace player {

namespace {
constexpr int kPlaylist = 252;
}  // namespace

using automation::CallKind;
using automation::DispatchRef;
using automation::Variant;

Variant CdromObject::Answer(MemberCall& call) {
    if (call.Is(kPlaylist, CallKind::PropertyGet, "playlist")) {
        return DispatchRef(
            std::make_shared<PlaylistObject>(Instance(), Instance()->DiscPlaylist(m_drive)));
    }
    call.NotFound();
}

}  // namespace player
