/*
 * Checks ParseNetPort against a table of texts: blanks around the number, a plus sign and leading
 * zeros are taken, while zero, negative numbers, values above 65535 and stray characters give no
 * port.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "link/NetworkLink.h"

namespace {

TEST(ParseNetPort, AcceptsOnlyTextsThatNameAUsablePort) {
    const std::pair<const char*, std::optional<std::uint16_t>> cases[] = {
        {"6363", 6363},
        {"  6363", 6363},
        {"\t42", 42},
        {"+80", 80},
        {"6363 ", 6363},
        {"1", 1},
        {"65535", 65535},
        {"007", 7},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"abc", std::nullopt},
        {"+", std::nullopt},
        {"0", std::nullopt},
        {"-1", std::nullopt},
        {"-6363", std::nullopt},
        {"65536", std::nullopt},
        {"70000", std::nullopt},  // would wrap to 4464 in 16 bits
        {"99999999999999999999", std::nullopt},
        {"6363x", std::nullopt},
        {"63 63", std::nullopt},
    };
    // The text is printed in quotes so that blanks show in a failure.
    for (const auto& [text, port] : cases) {
        EXPECT_EQ(ParseNetPort(text), port) << '"' << text << '"';
    }
}

}  // namespace
