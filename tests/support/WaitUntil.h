#pragma once

#include <poll.h>

#include <chrono>
#include <functional>

namespace fixtures {

// Asks the condition every everyMs until it holds, at most timeoutMs;
// whether it held. For what another process or the kernel brings about
// while the test has no loop of its own to run.
inline bool WaitUntil(const std::function<bool()>& condition, int timeoutMs, int everyMs = 5) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        ::poll(nullptr, 0, everyMs);
    }
    return true;
}

}  // namespace fixtures
