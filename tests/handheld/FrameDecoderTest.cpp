/*
 * Feeds byte streams to the frame decoder and compares the events that come out, since the same
 * bytes must give the same events however they are cut. FeedPieces and FeedByteByByte each run a
 * fresh decoder over a whole stream and collect its events; good frames are checked first, then a
 * table of bad ones. On the wire a frame is "ZEB", a type byte, a length of two bytes with the
 * high one first, and the payload.
 */
#include "link/FrameDecoder.h"

#include <gtest/gtest.h>

#include <string>

#include "handheld/WorkedExample.h"
#include "link/Frame.h"

namespace {

using wire::FrameDecoder;
using Kind = FrameDecoder::Kind;
using Bytes = std::vector<std::uint8_t>;
using namespace std::string_view_literals;

// Takes a view so that literals marked sv keep their zero bytes; a plain literal is measured up to
// its first zero, which in most frames here lies in the header.
Bytes B(std::string_view text) {
    return Bytes(text.begin(), text.end());
}

Bytes Cat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts) {
        all.insert(all.end(), p.begin(), p.end());
    }
    return all;
}

// The cuts are offsets in rising order, none beyond the size; the end is added here, so the last
// piece is whatever remains. An offset given twice, or 0, feeds an empty piece: ten bytes cut at
// {3, 3} go in as 3, 0 and 7. One decoder sees all pieces, so a frame begun in one can end in
// another.
std::vector<FrameDecoder::Event> FeedPieces(const Bytes& bytes, std::vector<std::size_t> cuts) {
    FrameDecoder decoder;
    std::vector<FrameDecoder::Event> events;
    std::size_t from = 0;
    cuts.push_back(bytes.size());
    for (const std::size_t to : cuts) {
        auto piece = decoder.Feed(std::span(bytes).subspan(from, to - from));
        std::move(piece.begin(), piece.end(), std::back_inserter(events));
        from = to;
    }
    return events;
}

std::vector<FrameDecoder::Event> FeedByteByByte(const Bytes& bytes) {
    std::vector<std::size_t> cuts;
    for (std::size_t i = 1; i < bytes.size(); ++i) {
        cuts.push_back(i);
    }
    return FeedPieces(bytes, cuts);
}

// The five frames of the iTunes full state, checked through the helpers a
// handheld uses to read them.
void ExpectITunesFullState(const std::vector<FrameDecoder::Event>& events,
                           const std::string& where) {
    SCOPED_TRACE(where);
    ASSERT_EQ(events.size(), 5u);
    for (const auto& e : events) {
        ASSERT_TRUE(e.IsFrame()) << e.Describe();
    }
    EXPECT_EQ(events[0].type, 3);
    EXPECT_EQ(events[0].Word(), 0x7FFu);
    EXPECT_EQ(events[1].type, 4);
    EXPECT_EQ(events[1].Keys(),
              (wire::KeyMap{'+', '-', 'F', 'L', 'S', '+', '-', 'S', 'S', 'F', 'L', 0}));
    EXPECT_EQ(events[2].type, 0);
    EXPECT_EQ(events[2].Word(), 0u);
    EXPECT_EQ(events[3].type, 1);
    // The length counts the zero terminator, 13 characters and 1, while Text leaves it out.
    EXPECT_EQ(events[3].length, 14);
    EXPECT_EQ(events[3].Text(), "No connection");
    EXPECT_EQ(events[4].type, 2);
    EXPECT_EQ(events[4].length, 1);
    EXPECT_EQ(events[4].Text(), "");
    for (std::size_t i = 0; i < events.size(); ++i) {
        const Bytes& wireFrame = handheld_test::kITunesFullState[i];
        // The payload starts behind six header bytes: three of magic, one of type, two of length.
        EXPECT_EQ(events[i].payload, Bytes(wireFrame.begin() + 6, wireFrame.end())) << i;
    }
}

TEST(FrameDecoderWorkedExample, DecodesWhateverPiecesItArrivesIn) {
    const Bytes stream = handheld_test::Joined(handheld_test::kITunesFullState);
    ExpectITunesFullState(FeedPieces(stream, {}), "in one piece");
    ExpectITunesFullState(FeedByteByByte(stream), "byte by byte");
    for (std::size_t i = 0; i <= stream.size(); ++i) {
        // Starting at i rather than i + 1 also tries an empty piece in the middle.
        for (std::size_t j = i; j <= stream.size(); ++j) {
            ExpectITunesFullState(FeedPieces(stream, {i, j}),
                                  "cut at " + std::to_string(i) + " and " + std::to_string(j));
            // An ASSERT in the helper leaves only the helper. The stream is 65 bytes long, which
            // makes 2211 pairs of cuts, so without this check one broken decoder would report a
            // failure for pair after pair.
            if (HasFailure()) {
                return;
            }
        }
    }
}

TEST(FrameDecoderWorkedExample, ReadsWordsMostSignificantByteFirst) {
    FrameDecoder decoder;
    // Four different bytes, so that another order gives another number; the first has its top bit
    // set, so Word must be unsigned as well.
    const auto events = decoder.Feed(B("ZEB\x00\x00\x04\x80\x01\x02\x03"sv));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].Word(), 0x80010203u);
}

// Texts at both ends of what a text frame may carry, as the PC builds them.
TEST(FrameDecoderTexts, LongestAndEmptyTextsComeThroughWhole) {
    struct Case {
        const char* name;
        std::string text;
        std::uint16_t length;
        std::string shown;
    };
    // The lengths include the terminator: 500 + 1, 0 + 1, 8 + 1. The "c" at the very end of the
    // second text shows that the 500th character is not cut off. The last text ends in 0x5A 0x45
    // 0x42, which is "ZEB": inside a payload it must stay text and not start a frame.
    const Case cases[] = {
        {"600 characters, cut to 500", std::string(600, 'a'), 501, std::string(500, 'a')},
        {"500 characters", std::string(499, 'b') + "c", 501, std::string(499, 'b') + "c"},
        {"empty", "", 1, ""},
        {"bytes of every kind", "\x0A\x0D\x11\x13\xFF\x5A\x45\x42", 9,
         "\x0A\x0D\x11\x13\xFF\x5A\x45\x42"},
    };
    for (const Case& c : cases) {
        for (const auto type : {wire::FrameType::StatusText, wire::FrameType::NotesText}) {
            const Bytes payload = wire::TextPayload(c.text);
            const auto header = wire::FrameHeader(type, static_cast<std::uint16_t>(payload.size()));
            const Bytes frame = Cat({Bytes(header.begin(), header.end()), payload});
            for (const auto& events : {FeedPieces(frame, {}), FeedByteByByte(frame)}) {
                ASSERT_EQ(events.size(), 1u) << c.name;
                ASSERT_TRUE(events[0].IsFrame()) << c.name << ": " << events[0].Describe();
                EXPECT_EQ(events[0].type, static_cast<std::uint8_t>(type)) << c.name;
                EXPECT_EQ(events[0].length, c.length) << c.name;
                EXPECT_EQ(events[0].Text(), c.shown) << c.name;
            }
        }
    }
}

struct Expected {
    Kind kind;
    std::uint8_t type = 0;
    std::uint16_t length = 0;
};

struct BadInputCase {
    const char* name;
    Bytes input;
    std::vector<Expected> events;  // the last is always the "Ready" frame
};

// gtest finds this by the argument's type, so it has to stay in the namespace of BadInputCase;
// failures then show the name instead of a dump of the struct.
void PrintTo(const BadInputCase& c, std::ostream* os) {
    *os << c.name;
}

class FrameDecoderBadInput : public ::testing::TestWithParam<BadInputCase> {};

// Every bad frame is reported once, and the decoder finds the good frame
// behind it, however the bytes are cut.
TEST_P(FrameDecoderBadInput, ReportsAndFindsTheNextFrame) {
    const BadInputCase& c = GetParam();
    // Where the input stops short, the decoder takes the missing bytes from the "Ready" frame. In
    // TextCutShort the header promises 6 bytes, "Rea" gives 3 and the next "ZEB" fills up the
    // rest, ending in 'B' instead of zero. The "Ready" frame is still expected, so after an error
    // the search for a magic must go back over bytes already taken.
    const Bytes input = Cat({c.input, handheld_test::kReadyFrame});
    for (const bool bByteByByte : {false, true}) {
        SCOPED_TRACE(bByteByByte ? "byte by byte" : "in one piece");
        const auto events = bByteByByte ? FeedByteByByte(input) : FeedPieces(input, {});
        ASSERT_EQ(events.size(), c.events.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i].kind, c.events[i].kind) << i << ": " << events[i].Describe();
            // The table gives no type or length for a wrong magic. For an unknown type the length
            // is expected to be 0 even if length bytes follow, as in TypeFive, because the type
            // alone settles the error.
            if (c.events[i].kind != Kind::WrongMagic) {
                EXPECT_EQ(events[i].type, c.events[i].type) << i;
                EXPECT_EQ(events[i].length, c.events[i].length) << i;
            }
            EXPECT_FALSE(events[i].Describe().empty());
        }
        EXPECT_EQ(events.back().Text(), "Ready");
    }
}

const Expected kReady = {Kind::Frame, 1, 6};

// A wrong length is reported from the header alone: NotesOf502 has 0x01F6, one more than the 501
// allowed, and no payload at all. Some literals are split before their payload because a hex
// escape swallows every hex digit after it, so "\x04abcd" would be read as one oversized
// character.
INSTANTIATE_TEST_SUITE_P(
    Cases, FrameDecoderBadInput,
    ::testing::Values(
        BadInputCase{"GarbageBefore", B("hello"), {{Kind::WrongMagic}, kReady}},
        BadInputCase{"GarbageBetween",
                     Cat({handheld_test::kReadyFrame, B("\x01\x02\xFF"sv)}),
                     {kReady, {Kind::WrongMagic}, kReady}},
        BadInputCase{"WrongMagic", B("ZEA\x01\x00\x06Ready\x00"sv), {{Kind::WrongMagic}, kReady}},
        BadInputCase{"MagicRestartsInside", B("ZEZ"), {{Kind::WrongMagic}, kReady}},
        BadInputCase{"TypeFive",
                     B("ZEB\x05\x00\x04"
                       "abcd"sv),
                     {{Kind::UnknownType, 5}, kReady}},
        BadInputCase{"TypeFF", B("ZEB\xFF\x00\x01\x00"sv), {{Kind::UnknownType, 0xFF}, kReady}},
        BadInputCase{"StatusWordOfThree",
                     B("ZEB\x00\x00\x03"
                       "abc"sv),
                     {{Kind::LengthMismatch, 0, 3}, kReady}},
        BadInputCase{"CapabilitiesOfFive",
                     B("ZEB\x03\x00\x05"
                       "abcde"sv),
                     {{Kind::LengthMismatch, 3, 5}, kReady}},
        BadInputCase{"KeyMapOfEleven",
                     B("ZEB\x04\x00\x0B"
                       "abcdefghijk"sv),
                     {{Kind::LengthMismatch, 4, 11}, kReady}},
        BadInputCase{
            "TextOfNothing", B("ZEB\x01\x00\x00"sv), {{Kind::LengthMismatch, 1, 0}, kReady}},
        BadInputCase{
            "NotesOf502", B("ZEB\x02\x01\xF6"sv), {{Kind::LengthMismatch, 2, 502}, kReady}},
        // Waiting for 65535 bytes would swallow every frame behind it.
        BadInputCase{
            "OversizeLength", B("ZEB\x01\xFF\xFF"sv), {{Kind::LengthMismatch, 1, 0xFFFF}, kReady}},
        BadInputCase{"TextWithoutTerminator",
                     B("ZEB\x01\x00\x03"
                       "abc"sv),
                     {{Kind::MissingTerminator, 1, 3}, kReady}},
        // A magic right after a magic: the first frame is only its magic.
        BadInputCase{"MagicCutShort", B("ZEB"), {{Kind::UnknownType, 'Z'}, kReady}},
        // The length bytes hold the start of the next magic.
        BadInputCase{
            "MagicInTheLength", B("ZEB\x00"sv), {{Kind::LengthMismatch, 0, 0x5A45}, kReady}},
        // A text cut short: its "payload" runs into the next frame.
        BadInputCase{
            "TextCutShort", B("ZEB\x01\x00\x06Rea"sv), {{Kind::MissingTerminator, 1, 6}, kReady}},
        // Skipping is quiet: one report, however long the noise.
        BadInputCase{"NoiseAfterAnError",
                     Cat({B("ZEB\x09"sv), Bytes(300, 0x41)}),
                     {{Kind::UnknownType, 9}, kReady}},
        BadInputCase{"ErrorAfterAGoodFrame",
                     Cat({handheld_test::kITunesFullState[4], B("ZEB\x07"sv)}),
                     {{Kind::Frame, 2, 1}, {Kind::UnknownType, 7}, kReady}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
