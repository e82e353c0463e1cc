#pragma once

#include "itunes/IITSource.h"
#include "targets/mpris/MprisObject.h"

namespace mpris {

// The one source: the player itself (named after its Identity).
class MprisSource : public itunes::IITSource, private MprisObject {
public:
    using MprisObject::MprisObject;

    automation::CallStatus get_Name(std::optional<std::string>* name) override;
    automation::CallStatus get_Playlists(
        std::shared_ptr<itunes::IITPlaylistCollection>* playlists) override;
};

}  // namespace mpris
