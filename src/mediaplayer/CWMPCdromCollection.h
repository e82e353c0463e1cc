#pragma once

#include <cstdint>

#include "mediaplayer/CWMPCdrom.h"
#include "mediaplayer/CWMPObject.h"

// The CD drives, one element per drive.
class CWMPCdromCollection : public CWMPObject {
public:
    using CWMPObject::CWMPObject;

    std::int32_t GetCount() const;
    CWMPCdrom Item(std::int32_t index) const;
};
