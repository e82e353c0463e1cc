#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

class SettingsStore;

// Who may become the phone handheld of the web link. A pair is a secret (in
// the pairing address) and a 6-digit code (for typing), both single use and
// valid for kPairMs; a phone that gave one and was allowed by the user gets
// a device token, of which the settings keep only the SHA-256 (value
// "WebPhones" of section "Options", hex digests separated by spaces). Five
// failed answers from one address lock it out for kLockMs and make a new
// pair. Time is the caller's, in milliseconds.
class Pairing {
public:
    static constexpr std::int64_t kPairMs = 2 * 60 * 1000;
    static constexpr std::int64_t kLockMs = 60 * 1000;
    static constexpr int kMaxFailures = 5;
    static constexpr std::size_t kSecretBytes = 16;
    static constexpr std::size_t kTokenBytes = 32;
    // Addresses whose failures are remembered; the oldest goes first.
    static constexpr std::size_t kMaxAddresses = 256;

    enum class Result { Admitted, Wrong, Expired, Locked, UnknownToken };
    enum class Kind { Secret, Code, Token };
    using Random = std::function<std::vector<std::uint8_t>(std::size_t)>;

    // random: the system's source unless a test gives its own.
    explicit Pairing(SettingsStore& settings, Random random = {});

    // A new secret and code, valid from now.
    void NewPair(std::int64_t nowMs);
    const std::string& Secret() const { return m_secret; }
    const std::string& Code() const { return m_code; }
    bool PairValid(std::int64_t nowMs) const;
    // Counted up with every new pair, so that a view knows to redraw.
    std::uint64_t PairNumber() const { return m_pairNumber; }

    // A phone's first answer. A secret or code that matches is used up (a
    // new pair takes its place) and Admitted means: ask the user. A token
    // that matches a paired phone's is Admitted without a question.
    Result Check(Kind kind, std::string_view value, std::uint32_t address, std::int64_t nowMs);
    bool Locked(std::uint32_t address, std::int64_t nowMs) const;

    // A token for a phone the user allowed; only its digest is kept.
    std::string PairPhone();
    void ForgetPhones();
    std::size_t PairedPhones() const { return StoredDigests().size(); }

private:
    struct Failures {
        int count = 0;
        std::int64_t lockedUntil = 0;
        std::int64_t last = 0;
    };

    void Fail(std::uint32_t address, std::int64_t nowMs);
    std::vector<std::string> StoredDigests() const;

    SettingsStore& m_settings;
    Random m_random;
    std::string m_secret;
    std::string m_code;
    std::int64_t m_issuedMs = 0;
    bool m_used = true;
    std::uint64_t m_pairNumber = 0;
    std::map<std::uint32_t, Failures> m_failures;
};
