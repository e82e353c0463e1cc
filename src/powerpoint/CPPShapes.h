#pragma once

#include <cstdint>

#include "powerpoint/CPPObject.h"
#include "powerpoint/CPPShape.h"

// The shapes of a slide or a notes page.
class CPPShapes : public CPPObject {
public:
    using CPPObject::CPPObject;

    // Fails when the slide has no title.
    CPPShape GetTitle() const;
    std::int32_t GetCount() const;
    // index: a variant holding the shape's number, counted from 1.
    CPPShape Item(const automation::Variant& index) const;
};
