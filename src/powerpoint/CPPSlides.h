/*
 * Gives the slide count that the page shows as the total.
 */
#pragma once

#include <cstdint>

#include "powerpoint/CPPObject.h"

// A presentation's slides.
class CPPSlides : public CPPObject {
public:
    using CPPObject::CPPObject;

    std::int32_t GetCount() const;
};
