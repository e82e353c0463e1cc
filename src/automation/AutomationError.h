#pragma once

#include <stdexcept>
#include <string>

namespace automation {

// A failed call into an outside application, with the application's own
// description of the failure.
class AutomationError : public std::runtime_error {
public:
    explicit AutomationError(const std::string& description) : std::runtime_error(description) {}
    const char* Description() const { return what(); }
};

}  // namespace automation
