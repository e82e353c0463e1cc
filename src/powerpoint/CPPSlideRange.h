#pragma once

#include "powerpoint/CPPObject.h"
#include "powerpoint/CPPShapes.h"

// A range of slides; here a slide's notes page.
class CPPSlideRange : public CPPObject {
public:
    using CPPObject::CPPObject;

    CPPShapes GetShapes() const;
};
