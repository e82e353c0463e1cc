/*
 * Checks the conversion between UTF-8 and the handheld's text of one byte per character, whose
 * values are those of Windows-1252. A table drives the direction to the handheld, including
 * malformed input, and a loop over the byte values 1 to 255 sends each one out and back. The last
 * two tests cover cutting, where the limits count different things: ToHandheldText counts bytes of
 * its result, Utf8Prefix counts bytes of UTF-8.
 */
#include "automation/HandheldText.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using automation::FromHandheldText;
using automation::ToHandheldText;

struct Case {
    const char* name;
    std::string utf8;
    std::string handheld;
};

const std::vector<Case>& Cases() {
    // Malformed input gives one question mark for each piece that cannot be continued, not one for
    // each byte. E2 82 is a valid start of a character, so cut short it gives one mark; in E0 80
    // AF the 80 may not follow E0, so all three bytes stand alone and give three. Literals such as
    // "a\x80" "b" are split because a hex escape would otherwise take the b as another digit.
    static const std::vector<Case> cases = {
        {"plain ASCII with controls", "Agenda\r\v\tx", "Agenda\r\v\tx"},
        {"empty", "", ""},
        {"Latin-1 letters", "caf\xC3\xA9 \xC3\x9F \xC3\xBF \xC2\xA0", "caf\xE9 \xDF \xFF \xA0"},
        {"euro sign", "5 \xE2\x82\xAC", "5 \x80"},
        {"typographic quotes and dashes",
         "\xE2\x80\x9Chi\xE2\x80\x9D \xE2\x80\x98x\xE2\x80\x99 \xE2\x80\x93 \xE2\x80\x94",
         "\x93hi\x94 \x91x\x92 \x96 \x97"},
        {"ellipsis, bullet, trade mark", "\xE2\x80\xA6\xE2\x80\xA2\xE2\x84\xA2", "\x85\x95\x99"},
        {"letters of 0x8A to 0x9F", "\xC5\xA0\xC5\x92\xC5\xBD\xC5\xA1\xC5\x93\xC5\xBE\xC5\xB8",
         "\x8A\x8C\x8E\x9A\x9C\x9E\x9F"},
        {"low quotes, florin, daggers, circumflex, per mille, angle quotes, tilde",
         "\xE2\x80\x9A\xC6\x92\xE2\x80\x9E\xE2\x80\xA0\xE2\x80\xA1\xCB\x86\xE2\x80\xB0"
         "\xE2\x80\xB9\xE2\x80\xBA\xCB\x9C",
         "\x82\x83\x84\x86\x87\x88\x89\x8B\x9B\x98"},
        {"emoji becomes one question mark",
         "a\xF0\x9F\x98\x80"
         "b",
         "a?b"},
        {"Greek and CJK outside the code page", "\xCE\xA9\xE4\xB8\xAD", "??"},
        {"C1 control code points have no place", "\xC2\x81\xC2\x80", "??"},
        {"stray continuation byte",
         "a\x80"
         "b",
         "a?b"},
        {"truncated sequence at the end", "ab\xE2\x82", "ab?"},
        {"truncated sequence before ASCII",
         "\xE2\x82"
         "x",
         "?x"},
        {"overlong slash", "\xC0\xAF", "??"},
        {"overlong three-byte form", "\xE0\x80\xAF", "???"},
        {"encoded surrogate", "\xED\xA0\x80", "???"},
        {"past U+10FFFF", "\xF4\x90\x80\x80", "????"},
        {"bytes never used in UTF-8", "\xFE\xFF", "??"},
    };
    return cases;
}

TEST(HandheldTextTest, ConvertsUtf8ToTheCodePage) {
    for (const Case& c : Cases()) {
        EXPECT_EQ(ToHandheldText(c.utf8), c.handheld) << c.name;
    }
}

TEST(HandheldTextTest, EveryDefinedByteRoundTrips) {
    for (int b = 1; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        // These five values have no character in the code page. They become U+FFFD, the bytes EF
        // BF BD, and come back as a question mark, so the original byte is lost.
        const bool undefined = b == 0x81 || b == 0x8D || b == 0x8F || b == 0x90 || b == 0x9D;
        if (undefined) {
            EXPECT_EQ(FromHandheldText(byte), "\xEF\xBF\xBD") << "byte " << b;
            EXPECT_EQ(ToHandheldText(FromHandheldText(byte)), "?") << "byte " << b;
        } else {
            EXPECT_EQ(ToHandheldText(FromHandheldText(byte)), byte) << "byte " << b;
        }
    }
}

// A frame shows a few hundred bytes: only those are made, counted in
// handheld bytes, however long the text is.
TEST(HandheldTextTest, ACutTextIsTheStartOfTheWholeConversion) {
    const std::string euros = "\xE2\x82\xAC\xE2\x82\xAC\xE2\x82\xAC";  // three bytes a character
    // Nine bytes of euro signs and then 10 MiB of x. With a limit of 500 the three euros take one
    // handheld byte each, which leaves room for 497 x.
    const std::string monster = euros + std::string(10 << 20, 'x');
    const struct {
        std::string text;
        std::size_t max;
        std::string expected;
    } cases[] = {
        {monster, 500, "\x80\x80\x80" + std::string(497, 'x')},
        {euros, 2, "\x80\x80"},
        {"ab", 500, "ab"},
        {"\xFF\xFEz", 2, "??"},
        {monster, 0, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(automation::ToHandheldText(c.text, c.max), c.expected) << c.max;
    }
}

// A limit inside a character drops back to that character's start: 3 falls between C3 and A9, so
// only "ab" is left, and 2 of the euro's 3 bytes leave nothing. A limit past the end returns the
// whole text.
TEST(HandheldTextTest, AUtf8PrefixNeverCutsACharacter) {
    EXPECT_EQ(automation::Utf8Prefix("ab\xC3\xA9", 3), "ab");
    EXPECT_EQ(automation::Utf8Prefix("ab\xC3\xA9", 4), "ab\xC3\xA9");
    EXPECT_EQ(automation::Utf8Prefix("\xE2\x82\xAC"
                                     "a",
                                     2),
              "");
    EXPECT_EQ(automation::Utf8Prefix("abc", 10), "abc");
}

}  // namespace
