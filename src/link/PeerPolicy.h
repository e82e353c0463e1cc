#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class SettingsStore;

// Which handhelds may connect: loopback addresses always, others once the
// user has allowed them. The allowed addresses are kept in the settings,
// value "AllowedPeers" of section "Options", as dotted IPv4 addresses
// separated by spaces. The unspecified address 0.0.0.0 is no peer's: it is
// never allowed, never stored, and an entry that is not a plain dotted
// address (or is 0.0.0.0) is ignored and left out when the list is written.
class PeerPolicy {
public:
    // Addresses in host byte order.
    using LoopbackTest = std::function<bool(std::uint32_t)>;

    explicit PeerPolicy(SettingsStore& settings);

    bool IsAllowed(std::uint32_t address) const;
    void Allow(std::uint32_t address);

    // 127.0.0.0/8 unless replaced; tests pretend that some loopback
    // addresses are foreign.
    void SetLoopbackTest(LoopbackTest test) { m_isLoopback = std::move(test); }

    static std::string AddressText(std::uint32_t address);
    // Four decimal numbers from 0 to 255 without leading zeros, joined by
    // dots; none for any other text.
    static std::optional<std::uint32_t> ParseAddress(std::string_view text);
    static std::string QuestionText(std::uint32_t address);

private:
    // The stored entries that name a peer, in their order.
    std::vector<std::uint32_t> AllowedAddresses() const;

    SettingsStore& m_settings;
    LoopbackTest m_isLoopback;
};
