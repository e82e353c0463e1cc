#pragma once

#include <cstdint>

#include "powerpoint/CPPObject.h"
#include "powerpoint/CPPTextFrame.h"

// One shape.
class CPPShape : public CPPObject {
public:
    using CPPObject::CPPObject;

    // Not 0 when the shape has a text frame (true is -1).
    std::int32_t GetHasTextFrame() const;
    CPPTextFrame GetTextFrame() const;
};
