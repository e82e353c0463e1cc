#pragma once

#include "mediaplayer/CWMPObject.h"
#include "mediaplayer/CWMPPlaylist.h"

// One CD drive.
class CWMPCdrom : public CWMPObject {
public:
    using CWMPObject::CWMPObject;

    // The disc's tracks; without items, or none, for a drive without a disc.
    CWMPPlaylist GetPlaylist() const;
};
