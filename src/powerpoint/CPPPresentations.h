/*
 * Opens files as typed presentation wrappers.
 */
#pragma once

#include <cstdint>
#include <string>

#include "powerpoint/CPPObject.h"
#include "powerpoint/CPPPresentation.h"

// The application's open presentations.
class CPPPresentations : public CPPObject {
public:
    using CPPObject::CPPObject;

    // The flags travel as integers; the page passes 1, 0, 0 for read-only, not untitled, no
    // window.
    CPPPresentation Open(const std::string& fileName, std::int32_t readOnly, std::int32_t untitled,
                         std::int32_t withWindow) const;
};
