#pragma once

#include <string>

#include "mediaplayer/CWMPObject.h"

// One media item: its name and its attributes.
class CWMPMedia : public CWMPObject {
public:
    using CWMPObject::CWMPObject;

    // Empty when the item has no such attribute.
    std::string GetItemInfo(const std::string& attribute) const;
    std::string GetName() const;
};
