#pragma once

#include <cstdint>
#include <string>

#include "mediaplayer/CWMPObject.h"

// A playlist: its number of items and its name.
class CWMPPlaylist : public CWMPObject {
public:
    using CWMPObject::CWMPObject;

    std::int32_t GetCount() const;
    std::string GetName() const;
};
