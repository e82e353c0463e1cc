#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// This machine's IPv4 addresses, read from the interface list and the
// routing table; nothing is sent to find them.
class LocalAddress {
public:
    // Interface name and address (host byte order), in the list's order.
    using Interfaces = std::vector<std::pair<std::string, std::uint32_t>>;

    static Interfaces ReadInterfaces();
    // The interface of the default route in the text of /proc/net/route.
    static std::optional<std::string> DefaultRouteInterface(std::string_view routeTable);
    // The address a phone on the network reaches: that of the interface
    // with the default route, else the first one that is not loopback,
    // else 127.0.0.1.
    static std::uint32_t ForPhones(const Interfaces& interfaces,
                                   const std::optional<std::string>& defaultInterface);
    // The same, read from this machine now.
    static std::uint32_t ForPhones();
    static std::vector<std::uint32_t> Addresses(const Interfaces& interfaces);
};
