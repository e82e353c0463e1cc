#include "link/PeerPolicy.h"

#include <sstream>

#include "app/SettingsStore.h"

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
    std::uint32_t address = 0;
    for (int part = 0; part < 4; ++part) {
        if (part > 0) {
            if (text.empty() || text.front() != '.') {
                return std::nullopt;
            }
            text.remove_prefix(1);
        }
        std::size_t digits = 0;
        unsigned value = 0;
        while (digits < text.size() && digits < 4 && text[digits] >= '0' && text[digits] <= '9') {
            value = value * 10 + static_cast<unsigned>(text[digits] - '0');
            ++digits;
        }
        if (digits == 0 || digits > 3 || value > 255 || (digits > 1 && text[0] == '0')) {
            return std::nullopt;
        }
        address = address << 8 | value;
        text.remove_prefix(digits);
    }
    if (!text.empty()) {
        return std::nullopt;
    }
    return address;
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
    if (address == 0 || IsAllowed(address)) {
        return;
    }
    std::string allowed;
    for (const std::uint32_t entry : AllowedAddresses()) {
        allowed += AddressText(entry) + ' ';
    }
    m_settings.WriteProfileString(kSection, kValue, allowed + AddressText(address));
}
