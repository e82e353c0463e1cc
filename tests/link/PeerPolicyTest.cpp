#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "link/PeerPolicy.h"
#include "ui/MemorySettingsStore.h"

namespace {

constexpr const char* kSection = "Options";
constexpr const char* kAllowed = "AllowedPeers";
constexpr std::uint32_t kPeer = 0x0A010203;  // 10.1.2.3

TEST(PeerPolicyAddress, OnlyPlainDottedAddressesParse) {
    const struct {
        const char* text;
        std::optional<std::uint32_t> address;
    } cases[] = {
        {"10.1.2.3", kPeer},
        {"255.255.255.255", 0xFFFFFFFF},
        {"0.0.0.0", 0},
        {"192.168.0.10", 0xC0A8000A},
        {"", std::nullopt},
        {"10.1.2", std::nullopt},
        {"10.1.2.3.4", std::nullopt},
        {"10.1.2.256", std::nullopt},
        {"10.1.2.1000", std::nullopt},
        {"010.1.2.3", std::nullopt},  // octal to some readers
        {"10..2.3", std::nullopt},
        {"10.1.2.3 ", std::nullopt},
        {"-1.1.2.3", std::nullopt},
        {"0x0A.1.2.3", std::nullopt},
        {"host.example", std::nullopt},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(PeerPolicy::ParseAddress(c.text), c.address) << '"' << c.text << '"';
    }
}

// What the stored list lets in, and what it holds once a peer is allowed.
TEST(PeerPolicyList, EntriesThatNameNoPeerAreIgnoredAndLeftOut) {
    const struct {
        const char* name;
        const char* stored;
        bool allowedBefore;
        const char* storedAfter;
    } cases[] = {
        {"empty", "", false, "10.1.2.3"},
        {"listed", "10.1.2.3", true, "10.1.2.3"},
        {"unspecified", "0.0.0.0", false, "10.1.2.3"},
        {"malformed beside a good one", "10.1.2 bad 10.9.9.9 010.1.2.3", false,
         "10.9.9.9 10.1.2.3"},
        {"malformed spelling of the peer", "10.1.2.03", false, "10.1.2.3"},
    };
    for (const auto& c : cases) {
        MemorySettingsStore settings;
        settings.WriteProfileString(kSection, kAllowed, c.stored);
        PeerPolicy peers(settings);
        EXPECT_EQ(peers.IsAllowed(kPeer), c.allowedBefore) << c.name;
        EXPECT_FALSE(peers.IsAllowed(0)) << c.name << ": the unspecified address";
        peers.Allow(kPeer);
        EXPECT_TRUE(peers.IsAllowed(kPeer)) << c.name;
        // The default "?" tells a missing value from an empty one.
        EXPECT_EQ(settings.GetProfileString(kSection, kAllowed, "?"), c.storedAfter) << c.name;
    }
}

TEST(PeerPolicyList, TheUnspecifiedAddressIsNeverStored) {
    MemorySettingsStore settings;
    PeerPolicy peers(settings);
    peers.SetLoopbackTest([](std::uint32_t) { return true; });
    EXPECT_FALSE(peers.IsAllowed(0)) << "not even by a loopback test that takes everything";
    peers.Allow(0);
    // Counting writes shows that the store was not touched at all, where reading the value could
    // not rule out an empty write.
    EXPECT_EQ(settings.WriteCount(), 0);
}

}  // namespace
