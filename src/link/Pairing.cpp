/*
 * Judges what a phone presents, a short-lived secret or code or a lasting token, and counts failed
 * answers by address. Check is the gate: it looks at the lock first, then compares, and either
 * records a failure through Fail or clears the address's record. PairPhone hands out a token and
 * stores its digest, which StoredDigests reads back for later checks. Pairs, failures and locks
 * live in memory only; the digests are in the settings.
 */
#include "link/Pairing.h"

#include <openssl/crypto.h>

#include <sstream>

#include "link/WebCrypto.h"
#include "ui/SettingsStore.h"

namespace {

constexpr const char* kValue = "WebPhones";

}  // namespace

Pairing::Pairing(SettingsStore& settings, Random random)
    : m_settings(settings),
      m_random(random ? std::move(random) : Random(&WebCrypto::RandomBytes)) {}

void Pairing::NewPair(std::int64_t nowMs) {
    m_secret = WebCrypto::Base64Url(m_random(kSecretBytes));
    // Six digits without bias: 24 bits are drawn again when they fall in the
    // incomplete last million.
    std::uint32_t value = 0;
    // Three bytes reach 16777215. Below 16000000 each remainder by 1000000 comes from exactly 16
    // values, so every code is equally likely. The random source must return at least three bytes.
    do {
        const std::vector<std::uint8_t> bytes = m_random(3);
        value = (std::uint32_t{bytes[0]} << 16) | (std::uint32_t{bytes[1]} << 8) | bytes[2];
    } while (value >= 16000000);
    // to_string drops leading zeros, so they are put back: 5000042 leaves 42, which becomes
    // "000042".
    m_code = std::to_string(value % 1000000);
    m_code.insert(0, 6 - m_code.size(), '0');
    m_issuedMs = nowMs;
    m_used = false;
    ++m_pairNumber;
}

bool Pairing::PairValid(std::int64_t nowMs) const {
    return !m_used && nowMs - m_issuedMs < kPairMs;
}

bool Pairing::Locked(std::uint32_t address, std::int64_t nowMs) const {
    const auto it = m_failures.find(address);
    return it != m_failures.end() && nowMs < it->second.lockedUntil;
}

void Pairing::Fail(std::uint32_t address, std::int64_t nowMs) {
    // Only a new address can push another out of a full map; the one whose last failure is longest
    // ago goes.
    if (m_failures.size() >= kMaxAddresses && m_failures.count(address) == 0) {
        auto oldest = m_failures.begin();
        for (auto it = m_failures.begin(); it != m_failures.end(); ++it) {
            if (it->second.last < oldest->second.last) {
                oldest = it;
            }
        }
        m_failures.erase(oldest);
    }
    Failures& failures = m_failures[address];
    failures.last = nowMs;
    // The count restarts with the lock, so five more failures are needed for the next one. A fifth
    // failure at 1000 ms locks until 61000, and at 61000 the address may answer again.
    if (++failures.count >= kMaxFailures) {
        failures.count = 0;
        failures.lockedUntil = nowMs + kLockMs;
        // The code was guessed at: the one on the screen is no longer it.
        NewPair(nowMs);
    }
}

Pairing::Result Pairing::Check(Kind kind, std::string_view value, std::uint32_t address,
                               std::int64_t nowMs) {
    // Answers during a lock return here uncounted, so they do not prolong it.
    if (Locked(address, nowMs)) {
        return Result::Locked;
    }
    if (kind == Kind::Token) {
        const std::string digest = WebCrypto::Sha256Hex(value);
        bool known = false;
        for (const std::string& stored : StoredDigests()) {
            // Every digest is compared, the same way, whatever matched.
            known |= stored.size() == digest.size() &&
                     CRYPTO_memcmp(stored.data(), digest.data(), digest.size()) == 0;
        }
        if (!known) {
            Fail(address, nowMs);
            return Result::UnknownToken;
        }
        m_failures.erase(address);
        return Result::Admitted;
    }
    // Until the first NewPair the secret is empty, and neither a secret nor a code can match.
    const bool same =
        !m_secret.empty() && WebCrypto::SameSecret(value, kind == Kind::Secret ? m_secret : m_code);
    if (!same || m_used) {
        Fail(address, nowMs);
        return Result::Wrong;
    }
    // Age is tested after the match: a wrong answer to an old pair counts as a failure, a right
    // one is only told that it expired.
    if (!PairValid(nowMs)) {
        return Result::Expired;
    }
    m_failures.erase(address);
    // Used up: the window shows the next pair.
    NewPair(nowMs);
    return Result::Admitted;
}

std::vector<std::string> Pairing::StoredDigests() const {
    std::vector<std::string> digests;
    std::istringstream stored(m_settings.GetProfileString(SettingsStore::kOptions, kValue, ""));
    for (std::string entry; stored >> entry;) {
        // Entries not shaped like a lowercase SHA-256 in hex are ignored, and vanish when
        // PairPhone writes the list again.
        if (entry.size() == 64 &&
            entry.find_first_not_of("0123456789abcdef") == std::string::npos) {
            digests.push_back(entry);
        }
    }
    return digests;
}

std::string Pairing::PairPhone() {
    // The caller must pass the token on: it is not stored and cannot be recovered from its digest.
    const std::string token = WebCrypto::Base64Url(m_random(kTokenBytes));
    std::string stored;
    for (const std::string& digest : StoredDigests()) {
        stored += digest + ' ';
    }
    m_settings.WriteProfileString(SettingsStore::kOptions, kValue,
                                  stored + WebCrypto::Sha256Hex(token));
    return token;
}

void Pairing::ForgetPhones() {
    m_settings.WriteProfileString(SettingsStore::kOptions, kValue, "");
}
