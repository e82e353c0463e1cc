#pragma once

#include <cstdint>

// One case of the web link over loopback connections, on the manual event
// loop: HTTP requests whole, broken, oversized and cut short, and WebSocket
// sessions whose first message is a right or wrong secret, code or token or
// no answer at all, followed by messages, fragments, control frames and
// frames that break the protocol, all sent in random pieces, with the clock
// moved now and then and idle connections piling up. Every answer must be
// well formed, the limits must hold, nothing but an admitted phone's binary
// messages may reach the window, and a phone is admitted only for a valid
// answer. Reports failures through gtest.
void FuzzWebLink(std::uint32_t seed);
