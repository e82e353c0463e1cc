#pragma once

#include <cstdint>
#include <functional>
#include <string>

class SettingsStore;

// Which handhelds may connect: loopback addresses always, others once the
// user has allowed them. The allowed addresses are kept in the settings,
// value "AllowedPeers" of section "Options", as dotted IPv4 addresses
// separated by spaces.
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
    static std::string QuestionText(std::uint32_t address);

private:
    SettingsStore& m_settings;
    LoopbackTest m_isLoopback;
};
