#pragma once

#include <cstddef>
#include <cstdint>
#include <random>
#include <vector>

// The fuzz cases' one source of chance: everything a case does follows from
// its seed, so a failing case repeats with that seed alone.
class FuzzRandom {
public:
    explicit FuzzRandom(std::uint32_t seed) : m_engine(seed) {}

    // True in that many cases out of a hundred.
    bool Chance(int percent) { return Between(0, 99) < percent; }
    int Between(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(m_engine);
    }
    std::uint8_t Byte() { return static_cast<std::uint8_t>(Between(0, 255)); }
    // Random bytes with those that mean something to the link more likely:
    // the full state request, the leave notice, the action codes.
    std::vector<std::uint8_t> HandheldBytes(std::size_t count);
    // Cut points that split a stream of that size into pieces of random
    // sizes, in order, the size itself last.
    std::vector<std::size_t> Cuts(std::size_t size, int maxPiece);

private:
    std::mt19937 m_engine;
};
