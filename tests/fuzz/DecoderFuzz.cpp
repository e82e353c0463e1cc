/*
 * Checks that wire::FrameDecoder reports the same events whether bytes arrive in one call or in
 * pieces. Stream() mixes frames, right and broken, with noise and may drop a few bytes.
 * FuzzFrameDecoder cuts the result into stretches and feeds each to two new decoders, one whole
 * and one piecewise; Same() compares their events, while ExpectAllowed() holds the frames of the
 * whole feed to the length and ending rules. Every random choice draws on the one FuzzRandom made
 * from the seed, so adding or reordering draws changes the input a seed gives.
 */
#include "DecoderFuzz.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "FuzzRandom.h"
#include "link/Frame.h"
#include "link/FrameDecoder.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using Events = std::vector<wire::FrameDecoder::Event>;

// A frame as the PC sends it, or one with a wrong type or length, or cut short.
void AppendFrame(FuzzRandom& random, Bytes& stream) {
    const auto type = static_cast<std::uint8_t>(random.Chance(90) ? random.Between(0, 4)
                                                                  : random.Between(5, 255));
    Bytes payload;
    switch (type) {
        case 0:
        case 3:
            payload.resize(4);
            break;
        case 4:
            payload.resize(wire::kKeyMapSize);
            break;
        default:
            payload.resize(static_cast<std::size_t>(random.Between(0, 520)));
            break;
    }
    for (std::uint8_t& byte : payload) {
        byte = random.Chance(5) ? 0 : random.Byte();
    }
    // Types 1 and 2 have to end in a zero byte, which ExpectAllowed() checks; now and then the
    // random last byte stays.
    if ((type == 1 || type == 2) && !payload.empty() && random.Chance(90)) {
        payload.back() = 0;
    }
    // Done before the length is taken, so the header agrees with a size that may be wrong for the
    // type.
    if (random.Chance(10)) {
        payload.resize(static_cast<std::size_t>(random.Between(0, 20)));
    }
    std::uint16_t length = static_cast<std::uint16_t>(payload.size());
    if (random.Chance(5)) {
        length = static_cast<std::uint16_t>(random.Between(0, 65535));
    }
    const auto header = wire::FrameHeader(static_cast<wire::FrameType>(type), length);
    stream.insert(stream.end(), header.begin(), header.end());
    // The header is already in the stream: a 100-byte payload announced as 100 now sends only 50.
    if (random.Chance(5)) {
        payload.resize(payload.size() / 2);  // cut short
    }
    stream.insert(stream.end(), payload.begin(), payload.end());
}

Bytes Stream(FuzzRandom& random) {
    Bytes stream;
    const int parts = random.Between(1, 40);
    for (int i = 0; i < parts; ++i) {
        if (random.Chance(70)) {
            AppendFrame(random, stream);
        } else {
            // Noise, often with pieces of the magic in it.
            for (int n = random.Between(1, 30); n > 0; --n) {
                static constexpr std::uint8_t kNear[] = {'Z', 'E', 'B', 0, 1, 2, 3, 4};
                stream.push_back(random.Chance(50) ? kNear[random.Between(0, 7)] : random.Byte());
            }
        }
    }
    // Bytes lost on the way.
    for (int drops = random.Chance(30) ? random.Between(1, 5) : 0; drops > 0 && !stream.empty();
         --drops) {
        // The loop's check for an empty stream keeps the upper bound from becoming -1.
        stream.erase(stream.begin() + random.Between(0, static_cast<int>(stream.size()) - 1));
    }
    return stream;
}

std::string Describe(const Events& events) {
    std::string text;
    for (const auto& event : events) {
        text += event.Describe() + "; ";
    }
    return text;
}

bool Same(const Events& a, const Events& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (a[i].kind != b[i].kind || a[i].type != b[i].type || a[i].length != b[i].length ||
            a[i].byte != b[i].byte || a[i].payload != b[i].payload) {
            return false;
        }
    }
    return true;
}

void ExpectAllowed(const Events& events) {
    for (const auto& event : events) {
        if (!event.IsFrame()) {
            continue;
        }
        EXPECT_TRUE(wire::FrameDecoder::LengthFits(event.type, event.length)) << event.Describe();
        EXPECT_EQ(event.payload.size(), event.length) << event.Describe();
        if (event.type == 1 || event.type == 2) {
            // On failure this leaves the function, so back() is not reached on an empty payload.
            ASSERT_FALSE(event.payload.empty());
            EXPECT_EQ(event.payload.back(), 0) << event.Describe();
        }
    }
}

}  // namespace

void FuzzFrameDecoder(std::uint32_t seed) {
    FuzzRandom random(seed);
    const Bytes stream = Stream(random);

    std::size_t from = 0;
    for (std::size_t reset : random.Cuts(stream.size(), 400)) {
        const std::span<const std::uint8_t> stretch(stream.data() + from, reset - from);
        // New decoders for each stretch, so a frame left unfinished at its end cannot affect the
        // next.
        wire::FrameDecoder whole;
        const Events expected = whole.Feed(stretch);
        ExpectAllowed(expected);

        wire::FrameDecoder pieces;
        Events got;
        std::size_t at = 0;
        // The cuts must ascend and end at the stretch's size, or the pieces would not add up to
        // the whole.
        for (std::size_t cut : random.Cuts(stretch.size(), 16)) {
            for (auto& event : pieces.Feed(stretch.subspan(at, cut - at))) {
                got.push_back(std::move(event));
            }
            at = cut;
        }
        EXPECT_TRUE(Same(got, expected))
            << "bytes " << from << " to " << reset << "\n in pieces: " << Describe(got)
            << "\n whole: " << Describe(expected);
        from = reset;
    }
}
