// The pairing rules on the caller's clock, without sockets.
#include <gtest/gtest.h>

#include "link/Pairing.h"
#include "link/WebCrypto.h"
#include "ui/MemorySettingsStore.h"

namespace {

constexpr std::uint32_t kPhone = 0xC0000205;  // 192.0.2.5
constexpr std::uint32_t kOther = 0xC0000206;

class PairingTest : public testing::Test {
protected:
    MemorySettingsStore settings;
    Pairing pairing{settings};
    std::int64_t now = 1000;

    Pairing::Result Try(Pairing::Kind kind, const std::string& value, std::uint32_t from = kPhone) {
        return pairing.Check(kind, value, from, now);
    }
};

TEST_F(PairingTest, SecretAndCodeHaveTheirFormAndStrength) {
    pairing.NewPair(now);
    // 128 bits in unpadded base64url: 22 characters of its alphabet.
    EXPECT_EQ(pairing.Secret().size(), 22u);
    EXPECT_EQ(pairing.Secret().find_first_not_of(
                  "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789-_"),
              std::string::npos);
    EXPECT_EQ(pairing.Code().size(), 6u);
    EXPECT_EQ(pairing.Code().find_first_not_of("0123456789"), std::string::npos);
    const std::string first = pairing.Secret();
    pairing.NewPair(now);
    EXPECT_NE(pairing.Secret(), first);
}

TEST_F(PairingTest, EachOfSecretAndCodeAdmitsOnceWithinTwoMinutes) {
    for (const Pairing::Kind kind : {Pairing::Kind::Secret, Pairing::Kind::Code}) {
        SCOPED_TRACE(kind == Pairing::Kind::Secret ? "secret" : "code");
        pairing.NewPair(now);
        const std::string secret = pairing.Secret();
        const std::string code = pairing.Code();
        const std::string& answer = kind == Pairing::Kind::Secret ? secret : code;
        now += Pairing::kPairMs - 1;
        EXPECT_EQ(Try(kind, answer), Pairing::Result::Admitted);
        // Used up: the pair is a new one, and the old answers are wrong.
        EXPECT_NE(pairing.Secret(), secret);
        EXPECT_EQ(Try(Pairing::Kind::Secret, secret), Pairing::Result::Wrong);
        EXPECT_EQ(Try(Pairing::Kind::Code, code, kOther), Pairing::Result::Wrong);
    }
}

TEST_F(PairingTest, ExpiredPairIsRefusedAsExpiredAndCountsNoFailure) {
    pairing.NewPair(now);
    now += Pairing::kPairMs;
    for (int i = 0; i < Pairing::kMaxFailures + 1; ++i) {
        EXPECT_EQ(Try(Pairing::Kind::Secret, pairing.Secret()), Pairing::Result::Expired);
    }
    EXPECT_FALSE(pairing.Locked(kPhone, now));
}

TEST_F(PairingTest, FiveFailuresLockTheAddressOutAndMakeANewCode) {
    pairing.NewPair(now);
    const std::uint64_t before = pairing.PairNumber();
    const std::string code = pairing.Code();
    for (int i = 0; i < Pairing::kMaxFailures - 1; ++i) {
        EXPECT_EQ(Try(Pairing::Kind::Code, "x"), Pairing::Result::Wrong);
    }
    EXPECT_EQ(pairing.PairNumber(), before);
    EXPECT_EQ(Try(Pairing::Kind::Token, "no such token"), Pairing::Result::UnknownToken);
    EXPECT_NE(pairing.PairNumber(), before) << "a guessed-at code is not kept";
    EXPECT_EQ(Try(Pairing::Kind::Code, pairing.Code()), Pairing::Result::Locked);
    EXPECT_EQ(Try(Pairing::Kind::Code, code), Pairing::Result::Locked);
    // Another address is not locked out; the lock ends after 60 s.
    EXPECT_EQ(Try(Pairing::Kind::Code, pairing.Code(), kOther), Pairing::Result::Admitted);
    now += Pairing::kLockMs - 1;
    EXPECT_TRUE(pairing.Locked(kPhone, now));
    now += 1;
    EXPECT_EQ(Try(Pairing::Kind::Secret, pairing.Secret()), Pairing::Result::Admitted);
}

TEST_F(PairingTest, TokenIsKeptOnlyAsItsDigestAndForgettingEndsIt) {
    pairing.NewPair(now);
    const std::string token = pairing.PairPhone();
    // 256 bits in unpadded base64url.
    EXPECT_EQ(token.size(), 43u);
    const std::string stored = settings.GetProfileString("Options", "WebPhones", "");
    EXPECT_EQ(stored.find(token), std::string::npos);
    EXPECT_EQ(stored, WebCrypto::Sha256Hex(token));
    const std::string second = pairing.PairPhone();
    EXPECT_EQ(pairing.PairedPhones(), 2u);
    EXPECT_EQ(Try(Pairing::Kind::Token, token), Pairing::Result::Admitted);
    EXPECT_EQ(Try(Pairing::Kind::Token, second), Pairing::Result::Admitted);
    // A token is no secret or code, and the reverse.
    EXPECT_EQ(Try(Pairing::Kind::Secret, token), Pairing::Result::Wrong);
    EXPECT_EQ(Try(Pairing::Kind::Token, pairing.Secret()), Pairing::Result::UnknownToken);
    pairing.ForgetPhones();
    EXPECT_EQ(Try(Pairing::Kind::Token, token), Pairing::Result::UnknownToken);
    EXPECT_EQ(pairing.PairedPhones(), 0u);
}

TEST_F(PairingTest, NoPairBeforeTheFirstAdmitsNothing) {
    EXPECT_EQ(Try(Pairing::Kind::Secret, ""), Pairing::Result::Wrong);
    EXPECT_EQ(Try(Pairing::Kind::Code, ""), Pairing::Result::Wrong);
}

TEST_F(PairingTest, CodeDigitsComeFromTheRandomSourceWithoutBias) {
    // A source that gives 24-bit values at and beyond 16 000 000 first: they
    // are drawn again, not folded onto low codes.
    std::vector<std::vector<std::uint8_t>> draws = {std::vector<std::uint8_t>(16, 1),
                                                    {0xFF, 0xFF, 0xFF},
                                                    {0xF4, 0x24, 0x00},
                                                    {0x00, 0x30, 0x39}};
    std::size_t next = 0;
    Pairing scripted(settings, [&](std::size_t) { return draws[next++ % draws.size()]; });
    scripted.NewPair(now);
    EXPECT_EQ(scripted.Code(), "012345");
}

}  // namespace
