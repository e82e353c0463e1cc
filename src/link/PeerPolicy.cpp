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

bool PeerPolicy::IsAllowed(std::uint32_t address) const {
    if (m_isLoopback(address)) {
        return true;
    }
    const std::string wanted = AddressText(address);
    std::istringstream allowed(m_settings.GetProfileString(kSection, kValue, ""));
    for (std::string entry; allowed >> entry;) {
        if (entry == wanted) {
            return true;
        }
    }
    return false;
}

void PeerPolicy::Allow(std::uint32_t address) {
    if (IsAllowed(address)) {
        return;
    }
    std::string allowed = m_settings.GetProfileString(kSection, kValue, "");
    if (!allowed.empty() && allowed.back() != ' ') {
        allowed += ' ';
    }
    m_settings.WriteProfileString(kSection, kValue, allowed + AddressText(address));
}
