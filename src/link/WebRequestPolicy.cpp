/*
 * Sorts a parsed request into serve, upgrade or refuse, in a fixed order: Host, method, path, and
 * for /link the Origin and then the handshake headers. The first check that fails sets the status,
 * so a wrong Host gets 421 whatever else is wrong. A decision depends only on the request and on
 * the port and address list fixed at construction.
 */
#include "link/WebRequestPolicy.h"

#include <algorithm>
#include <cctype>

#include "link/PeerPolicy.h"

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

std::string Lower(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) {
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return lower;
}

// A comma-separated header value holds the token (case does not matter).
bool HasToken(const std::string* value, std::string_view token) {
    if (value == nullptr) {
        return false;
    }
    std::size_t at = 0;
    // The bound includes size() so that an empty last part is still looked at; at then becomes
    // size() + 1 and the loop ends. "keep-alive, Upgrade" yields "keep-alive" and, with its blank
    // trimmed, "Upgrade".
    while (at <= value->size()) {
        std::size_t end = value->find(',', at);
        if (end == std::string::npos) {
            end = value->size();
        }
        std::string_view part(value->data() + at, end - at);
        while (!part.empty() && (part.front() == ' ' || part.front() == '\t')) {
            part.remove_prefix(1);
        }
        while (!part.empty() && (part.back() == ' ' || part.back() == '\t')) {
            part.remove_suffix(1);
        }
        // Only the part is lowered, so callers must pass the token in lower case.
        if (Lower(part) == token) {
            return true;
        }
        at = end + 1;
    }
    return false;
}

}  // namespace

WebRequestPolicy::WebRequestPolicy(std::uint16_t port, std::vector<std::uint32_t> ownAddresses)
    : m_port(port), m_addresses(std::move(ownAddresses)) {
    if (std::find(m_addresses.begin(), m_addresses.end(), kLoopback) == m_addresses.end()) {
        m_addresses.push_back(kLoopback);
    }
}

bool WebRequestPolicy::IsFile(std::string_view path) {
    return path == "/" || path == "/manifest.webmanifest" || path == "/icon-192.png" ||
           path == "/icon-512.png";
}

bool WebRequestPolicy::HostAllowed(std::string_view host) const {
    // name ":" port, exactly: an IPv6 literal, a name with a trailing dot or
    // any name other than localhost is not this link's.
    const std::size_t colon = host.rfind(':');
    if (colon == std::string_view::npos) {
        return false;
    }
    const std::string name = Lower(host.substr(0, colon));
    const std::string_view port = host.substr(colon + 1);
    // Compared as text, so "08080" does not match port 8080, and a Host without a port has already
    // been refused.
    if (port != std::to_string(m_port)) {
        return false;
    }
    if (name == "localhost") {
        return true;
    }
    const auto address = PeerPolicy::ParseAddress(name);
    return address &&
           std::find(m_addresses.begin(), m_addresses.end(), *address) != m_addresses.end();
}

bool WebRequestPolicy::OriginAllowed(const std::string* origin, std::string_view host) {
    return origin != nullptr && Lower(*origin) == "http://" + Lower(host);
}

WebRequestPolicy::Decision WebRequestPolicy::Decide(const HttpRequest& request) const {
    const std::string* host = request.Header("host");
    // The null test must come first, as HostAllowed gets the dereferenced value. A repeated Host
    // is refused because it would leave open which one counts.
    if (host == nullptr || request.HeaderCount("host") != 1 || !HostAllowed(*host)) {
        return {Kind::Refuse, 421, {}};
    }
    if (request.method != "GET" && request.method != "HEAD") {
        return {Kind::Refuse, 405, {}};
    }
    const std::string path = request.Path();
    if (path == "/link") {
        if (request.HeaderCount("origin") > 1 || !OriginAllowed(request.Header("origin"), *host)) {
            return {Kind::Refuse, 403, {}};
        }
        const std::string* key = request.Header("sec-websocket-key");
        const std::string* version = request.Header("sec-websocket-version");
        // HEAD has passed the method check above but cannot upgrade, so it ends here with 400. 24
        // characters is the Base64 length of the handshake's 16-byte nonce.
        if (request.method != "GET" || !HasToken(request.Header("upgrade"), "websocket") ||
            !HasToken(request.Header("connection"), "upgrade") || key == nullptr ||
            key->size() != 24 || version == nullptr || *version != "13") {
            return {Kind::Refuse, 400, {}};
        }
        return {Kind::Upgrade, 101, path};
    }
    if (!IsFile(path)) {
        return {Kind::Refuse, 404, {}};
    }
    return {Kind::Serve, 200, path};
}
