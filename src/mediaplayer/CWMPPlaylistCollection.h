#pragma once

#include <string>

#include "mediaplayer/CWMPObject.h"
#include "mediaplayer/CWMPPlaylistArray.h"

// The library's playlists.
class CWMPPlaylistCollection : public CWMPObject {
public:
    using CWMPObject::CWMPObject;

    CWMPPlaylistArray GetAll() const;
    // The library playlists of exactly that name.
    CWMPPlaylistArray GetByName(const std::string& name) const;
};
