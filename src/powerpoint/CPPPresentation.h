/*
 * Typed access to a presentation's slides and show settings, each returned as a wrapper around its
 * own reference.
 */
#pragma once

#include "powerpoint/CPPObject.h"
#include "powerpoint/CPPSlideShowSettings.h"
#include "powerpoint/CPPSlides.h"

// One open presentation.
class CPPPresentation : public CPPObject {
public:
    using CPPObject::CPPObject;

    CPPSlides GetSlides() const;
    CPPSlideShowSettings GetSlideShowSettings() const;
};
