/*
 * Decides by IPv4 address whether a peer may connect, and records the addresses the user has
 * allowed. IsAllowed and Allow both go through AllowedAddresses, which asks the settings each
 * time, so no second copy of the list has to be kept in step. AddressText and ParseAddress convert
 * between the stored dotted text and the host-order number that is compared.
 */
#include "link/PeerPolicy.h"

#include <arpa/inet.h>

#include <sstream>

#include "ui/SettingsStore.h"

namespace {

constexpr const char* kSection = "Options";
constexpr const char* kValue = "AllowedPeers";

}  // namespace

PeerPolicy::PeerPolicy(SettingsStore& settings)
    : m_settings(settings),
      m_isLoopback([](std::uint32_t address) { return (address >> 24) == 127; }) {}

std::string PeerPolicy::AddressText(std::uint32_t address) {
    return std::to_string(address >> 24) + "." + std::to_string((address >> 16) & 0xFF) + "." +
           std::to_string((address >> 8) & 0xFF) + "." + std::to_string(address & 0xFF);
}

std::string PeerPolicy::QuestionText(std::uint32_t address) {
    return "Allow the handheld at " + AddressText(address) + " to connect?";
}

std::optional<std::uint32_t> PeerPolicy::ParseAddress(std::string_view text) {
    // inet_pton takes four decimal parts of 0 to 255, without leading zeros
    // or anything around them; a NUL inside the view would end its text early.
    if (text.find('\0') != std::string_view::npos) {
        return std::nullopt;
    }
    in_addr address{};
    if (::inet_pton(AF_INET, std::string(text).c_str(), &address) != 1) {
        return std::nullopt;
    }
    return ntohl(address.s_addr);
}

std::vector<std::uint32_t> PeerPolicy::AllowedAddresses() const {
    std::vector<std::uint32_t> addresses;
    std::istringstream allowed(m_settings.GetProfileString(kSection, kValue, ""));
    for (std::string entry; allowed >> entry;) {
        const std::optional<std::uint32_t> address = ParseAddress(entry);
        if (address && *address != 0) {
            addresses.push_back(*address);
        }
    }
    return addresses;
}

bool PeerPolicy::IsAllowed(std::uint32_t address) const {
    // Zero is refused ahead of the loopback test, so that a replaced test cannot admit it.
    if (address == 0) {
        return false;
    }
    if (m_isLoopback(address)) {
        return true;
    }
    for (const std::uint32_t allowed : AllowedAddresses()) {
        if (allowed == address) {
            return true;
        }
    }
    return false;
}

void PeerPolicy::Allow(std::uint32_t address) {
    // An address that already passes, loopback included, is not written, which keeps duplicates
    // out of the list.
    if (address == 0 || IsAllowed(address)) {
        return;
    }
    std::string allowed;
    for (const std::uint32_t entry : AllowedAddresses()) {
        allowed += AddressText(entry) + ' ';
    }
    // The whole value is replaced, so the earlier entries must be written along with the new one.
    m_settings.WriteProfileString(kSection, kValue, allowed + AddressText(address));
}
