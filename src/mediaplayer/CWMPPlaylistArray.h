#pragma once

#include <cstdint>

#include "mediaplayer/CWMPObject.h"
#include "mediaplayer/CWMPPlaylist.h"

// A list of playlists that the library returned.
class CWMPPlaylistArray : public CWMPObject {
public:
    using CWMPObject::CWMPObject;

    std::int32_t GetCount() const;
    CWMPPlaylist Item(std::int32_t index) const;
};
