/*
 * Declares the entry point to the other PowerPoint wrappers; using it without an object reference
 * throws an AutomationError from CPPObject::Invoke.
 */
#pragma once

#include "powerpoint/CPPObject.h"
#include "powerpoint/CPPPresentations.h"
#include "powerpoint/CPPSlideShowWindows.h"

// PowerPoint's application object, created from "Powerpoint.Application".
class CPPApplication : public CPPObject {
public:
    using CPPObject::CPPObject;

    CPPPresentations GetPresentations() const;
    CPPSlideShowWindows GetSlideShowWindows() const;
    void Quit() const;
};
