#pragma once

#include <stdexcept>
#include <string>

namespace slideshow {

// Why a presentation file cannot be read, in words that follow the file's
// name in the description that Open fails with.
class ReadFailure : public std::runtime_error {
public:
    explicit ReadFailure(const std::string& reason) : std::runtime_error(reason) {}
};

}  // namespace slideshow
