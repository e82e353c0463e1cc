#pragma once

#include <string>

#include "powerpoint/CPPObject.h"

// A frame's text.
class CPPTextRange : public CPPObject {
public:
    using CPPObject::CPPObject;

    // UTF-8, 0x0D at paragraph ends and 0x0B at line breaks inside one.
    std::string GetText() const;
};
