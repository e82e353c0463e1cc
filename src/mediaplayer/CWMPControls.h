#pragma once

#include <string>

#include "mediaplayer/CWMPObject.h"

// The player's transport operations and whether each can be used now.
class CWMPControls : public CWMPObject {
public:
    using CWMPObject::CWMPObject;

    void Play() const;
    void Stop() const;
    void Pause() const;
    void FastForward() const;
    void FastReverse() const;
    void Next() const;
    void Previous() const;
    // operation: "stop", "play", "pause", "previous", "fastReverse", "next"
    // or "fastForward".
    bool IsAvailable(const std::string& operation) const;
};
