#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <vector>

// One HTTP request as the web link reads it: its method, target and headers
// (names in lower case, in their order).
struct HttpRequest {
    std::string method;
    std::string target;
    std::vector<std::pair<std::string, std::string>> headers;
    bool upgrade = false;

    // The value of the header, or null when it is missing.
    const std::string* Header(std::string_view name) const;
    // How often the header came.
    int HeaderCount(std::string_view name) const;
    // The target without its query.
    std::string Path() const;
};
