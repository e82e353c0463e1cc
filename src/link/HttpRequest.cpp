#include "link/HttpRequest.h"

const std::string* HttpRequest::Header(std::string_view name) const {
    for (const auto& [key, value] : headers) {
        if (key == name) {
            return &value;
        }
    }
    return nullptr;
}

int HttpRequest::HeaderCount(std::string_view name) const {
    int count = 0;
    for (const auto& header : headers) {
        count += header.first == name ? 1 : 0;
    }
    return count;
}

std::string HttpRequest::Path() const {
    return target.substr(0, target.find_first_of("?#"));
}
