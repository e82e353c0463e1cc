/*
 * Builds the random byte streams and their cut points, every choice drawn in turn from the one
 * seeded engine, so changing the order of draws changes what a seed repeats.
 */
#include "FuzzRandom.h"

#include <algorithm>
#include <iterator>

std::vector<std::uint8_t> FuzzRandom::HandheldBytes(std::size_t count) {
    static constexpr std::uint8_t kMeaningful[] = {0,   'X', 'S', 'W', 'R', 'E', 'F',
                                                   'L', 'P', 'N', '+', '-', 'T', 'U'};
    std::vector<std::uint8_t> bytes(count);
    for (std::uint8_t& byte : bytes) {
        byte = Chance(40) ? kMeaningful[Between(0, static_cast<int>(std::size(kMeaningful)) - 1)]
                          : Byte();
    }
    return bytes;
}

std::vector<std::size_t> FuzzRandom::Cuts(std::size_t size, int maxPiece) {
    std::vector<std::size_t> cuts;
    for (std::size_t at = 0; at < size;) {
        // Size 10 with draws 4, 3, 4 gives cuts 4, 7, 10.
        at = std::min(size, at + static_cast<std::size_t>(Between(1, maxPiece)));
        cuts.push_back(at);
    }
    return cuts;
}
