#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// The input buffer of the data connection: the bytes of one receive (a
// slice), handed on one by one.
class LinkBuffer {
public:
    static constexpr std::size_t kSize = 32;

    bool Empty() const { return m_begin == m_end; }

    // The whole buffer for one receive, then how much it got.
    std::uint8_t* Whole() { return m_data.data(); }
    void Filled(std::size_t count);
    std::uint8_t Take() { return m_data[m_begin++]; }

private:
    std::array<std::uint8_t, kSize> m_data{};
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};
