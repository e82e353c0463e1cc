#pragma once

#include "powerpoint/CPPObject.h"
#include "powerpoint/CPPSlideShowWindow.h"

// A presentation's slide show settings.
class CPPSlideShowSettings : public CPPObject {
public:
    using CPPObject::CPPObject;

    // Starts the show in a window of the application's slide show windows.
    CPPSlideShowWindow Run() const;
};
