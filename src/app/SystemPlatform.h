#pragma once

#include "app/AppPlatform.h"

// The platform services of this system: both live in the process itself.
class SystemPlatform : public AppPlatform {
public:
    bool InitAutomation() override;
    bool InitSockets() override;
};
