#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "link/HttpRequest.h"

// What the web link answers to a request, before anything is served. No
// request changes anything: GET (or HEAD) of the page and its few static
// files, and the WebSocket upgrade at /link. The Host header must name this
// machine by one of its own address literals (or localhost) with the link's
// port, which stops a rebinding name from reaching the page; the upgrade
// needs an Origin of http:// and that same host.
class WebRequestPolicy {
public:
    enum class Kind { Serve, Upgrade, Refuse };
    struct Decision {
        Kind kind;
        int status;        // 200, 101, or the refusal's status
        std::string path;  // the file served
    };

    // ownAddresses: the machine's IPv4 addresses in host byte order;
    // 127.0.0.1 is always one of them.
    WebRequestPolicy(std::uint16_t port, std::vector<std::uint32_t> ownAddresses);

    Decision Decide(const HttpRequest& request) const;
    bool HostAllowed(std::string_view host) const;
    static bool OriginAllowed(const std::string* origin, std::string_view host);
    // The static files that are served, the page among them.
    static bool IsFile(std::string_view path);

private:
    std::uint16_t m_port;
    std::vector<std::uint32_t> m_addresses;
};
