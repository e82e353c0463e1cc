#pragma once

#include <cstdint>

#include "powerpoint/CPPObject.h"
#include "powerpoint/CPPSlideShowWindow.h"

// The application's running slide show windows.
class CPPSlideShowWindows : public CPPObject {
public:
    using CPPObject::CPPObject;

    // 0 or less: no show runs.
    std::int32_t GetCount() const;
    // Counted from 1.
    CPPSlideShowWindow Item(std::int32_t index) const;
};
