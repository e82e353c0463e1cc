#pragma once

#include "itunes/IITTrack.h"
#include "targets/mpris/PlayerLink.h"

namespace mpris {

// The player's current track as it was when asked for.
class MprisTrack : public itunes::IITTrack {
public:
    explicit MprisTrack(PlayerLink::TrackInfo info) : m_info(std::move(info)) {}

    automation::CallStatus get_Name(std::optional<std::string>* name) override;
    automation::CallStatus get_Artist(std::optional<std::string>* artist) override;

private:
    PlayerLink::TrackInfo m_info;
};

}  // namespace mpris
