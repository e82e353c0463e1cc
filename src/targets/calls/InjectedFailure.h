#pragma once

#include <cstddef>
#include <string>

namespace targets {

// A failure a test arms for the n-th call from now: that call throws
// AutomationError with the description instead of answering; once.
class InjectedFailure {
public:
    void Arm(std::size_t n, std::string description);
    bool Pending() const { return m_countdown > 0; }
    // Counts one call; throws when it is the chosen one.
    void Count();

private:
    std::size_t m_countdown = 0;
    std::string m_description;
};

}  // namespace targets
