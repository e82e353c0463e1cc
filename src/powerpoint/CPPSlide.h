#pragma once

#include "powerpoint/CPPObject.h"
#include "powerpoint/CPPShapes.h"
#include "powerpoint/CPPSlideRange.h"

// One slide.
class CPPSlide : public CPPObject {
public:
    using CPPObject::CPPObject;

    CPPShapes GetShapes() const;
    // Null when the slide has no notes.
    CPPSlideRange GetNotesPage() const;
};
