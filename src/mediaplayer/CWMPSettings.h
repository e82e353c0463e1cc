#pragma once

#include <cstdint>
#include <string>

#include "mediaplayer/CWMPObject.h"

// The player's settings: automatic start, rate and volume.
class CWMPSettings : public CWMPObject {
public:
    using CWMPObject::CWMPObject;

    void SetAutoStart(bool autoStart) const;
    // Exactly 1.0 at normal speed.
    double GetRate() const;
    std::int32_t GetVolume() const;
    // The player applies its own range to the value.
    void SetVolume(std::int32_t volume) const;
    // setting: "Volume".
    bool IsAvailable(const std::string& setting) const;
};
