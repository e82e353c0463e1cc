#pragma once

// The platform services that start-up brings up before any window exists.
// SystemPlatform is the program's own; tests make either fail.
class AppPlatform {
public:
    virtual ~AppPlatform() = default;

    // Object creation and late-bound calls into the outside applications.
    virtual bool InitAutomation() = 0;
    // The sockets of the network link.
    virtual bool InitSockets() = 0;
};
