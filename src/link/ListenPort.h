#pragma once

#include <cstdint>

// The socket a listener starts from: TCP, non-blocking, bound to the port on
// every IPv4 interface, not yet listening.
class ListenPort {
public:
    // The descriptor, or -1 with error set to the failing call's errno.
    static int Bind(std::uint16_t port, int& error);
};
