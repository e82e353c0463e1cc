#pragma once

#include <cstdint>

// Whether something listens on the TCP port, as the system's table of TCP
// sockets says; waits at most timeoutMs for it.
bool Listening(std::uint16_t port, int timeoutMs);
