/*
 * Works out which IPv4 address of this machine to offer, from the interface list and the kernel's
 * routing table. The ForPhones without arguments gathers both inputs and passes them to the other
 * ForPhones, which decides from its arguments alone. No result is kept between calls, so each one
 * looks at the network again.
 */
#include "link/LocalAddress.h"

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include <fstream>
#include <sstream>

namespace {

constexpr std::uint32_t kLoopback = 0x7F000001;

bool IsLoopback(std::uint32_t address) {
    return (address >> 24) == 127;
}

}  // namespace

LocalAddress::Interfaces LocalAddress::ReadInterfaces() {
    Interfaces interfaces;
    ifaddrs* list = nullptr;
    if (::getifaddrs(&list) != 0) {
        return interfaces;
    }
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
        // An interface can be listed without an address, so the null test comes first; the family
        // test makes the cast below valid.
        if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) {
            continue;
        }
        const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
        interfaces.emplace_back(entry->ifa_name != nullptr ? entry->ifa_name : "",
                                ntohl(address->sin_addr.s_addr));
    }
    ::freeifaddrs(list);
    return interfaces;
}

std::optional<std::string> LocalAddress::DefaultRouteInterface(std::string_view routeTable) {
    // Iface Destination Gateway Flags ...: the default route has destination
    // and mask 0 and is up (flag 1).
    std::istringstream lines{std::string(routeTable)};
    std::string line;
    std::getline(lines, line);  // the heading
    while (std::getline(lines, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags, refcnt, use, metric, mask;
        // The mask is the eighth column, so the fields before it are read even where unused. A
        // shorter line is skipped.
        if (!(fields >> name >> destination >> gateway >> flags >> refcnt >> use >> metric >>
              mask)) {
            continue;
        }
        unsigned long up = 0;
        try {
            // The flags are hexadecimal: "0003" gives 3, whose lowest bit is 1. Text that stoul
            // refuses throws, and only that line is lost.
            up = std::stoul(flags, nullptr, 16) & 1UL;
        } catch (const std::exception&) {
            continue;
        }
        if (destination == "00000000" && mask == "00000000" && up != 0) {
            return name;
        }
    }
    return std::nullopt;
}

std::uint32_t LocalAddress::ForPhones(const Interfaces& interfaces,
                                      const std::optional<std::string>& defaultInterface) {
    if (defaultInterface) {
        for (const auto& [name, address] : interfaces) {
            if (name == *defaultInterface && !IsLoopback(address)) {
                return address;
            }
        }
    }
    // Also reached when the default route's interface has no usable IPv4 address in the list.
    for (const auto& entry : interfaces) {
        if (!IsLoopback(entry.second) && entry.second != 0) {
            return entry.second;
        }
    }
    return kLoopback;
}

std::uint32_t LocalAddress::ForPhones() {
    std::ifstream file("/proc/net/route");
    std::stringstream table;
    table << file.rdbuf();
    return ForPhones(ReadInterfaces(), DefaultRouteInterface(table.str()));
}

std::vector<std::uint32_t> LocalAddress::Addresses(const Interfaces& interfaces) {
    std::vector<std::uint32_t> addresses;
    for (const auto& entry : interfaces) {
        addresses.push_back(entry.second);
    }
    return addresses;
}
