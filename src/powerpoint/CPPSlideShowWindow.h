#pragma once

#include "powerpoint/CPPObject.h"
#include "powerpoint/CPPSlideShowView.h"

// A window in which a slide show runs.
class CPPSlideShowWindow : public CPPObject {
public:
    using CPPObject::CPPObject;

    CPPSlideShowView GetView() const;
    // Brings the show window to the front.
    void Activate() const;
};
