/*
 * The step between a shape and its text range, returned as a wrapper.
 */
#pragma once

#include "powerpoint/CPPObject.h"
#include "powerpoint/CPPTextRange.h"

// A shape's text frame.
class CPPTextFrame : public CPPObject {
public:
    using CPPObject::CPPObject;

    CPPTextRange GetTextRange() const;
};
