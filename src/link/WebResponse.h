#pragma once

#include <string>
#include <string_view>

namespace resources {
struct WebFile;
}

// The web link's HTTP responses. Every one carries the same guards: a
// Content-Security-Policy that allows only the page's own inline script and
// style (by their SHA-256) and a WebSocket to the host it was loaded from,
// no sniffing, no referrer, no caching, no framing. Each closes its
// connection, except the upgrade.
class WebResponse {
public:
    // host: the request's Host, already checked.
    static std::string File(const resources::WebFile& file, std::string_view host, bool gzip,
                            bool head);
    // head: the answer to a HEAD request, which has no body.
    static std::string Refusal(int status, bool head = false);
    static std::string Upgrade(std::string_view key);
    static std::string SecurityPolicy(std::string_view page, std::string_view host);

private:
    static std::string Headers(int status, std::string_view policy);
};
