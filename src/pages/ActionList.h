#pragma once

#include <array>
#include <cstdint>
#include <string>

// One action as a page declares it: its code and the id of its name.
struct ActionDef {
    std::uint8_t code;
    int nameId;
};

// A page's actions as the Key Map dialog offers them: codes and names with
// the same index; the list ends at the first code 0 or after twenty.
struct ActionList {
    static constexpr std::size_t kMaxActions = 20;

    std::array<std::uint8_t, kMaxActions> codes{};
    std::array<std::string, kMaxActions> names{};

    std::size_t Count() const {
        std::size_t n = 0;
        while (n < kMaxActions && codes[n] != 0) {
            ++n;
        }
        return n;
    }
};
