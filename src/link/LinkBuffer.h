#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

// One stream buffer of the data connection: bytes from Begin() to End()
// are waiting (to be handed on, or to be sent).
class LinkBuffer {
public:
    static constexpr std::size_t kSize = 4096;

    bool Empty() const { return m_begin == m_end; }
    bool Full() const { return m_end == kSize && m_begin == 0; }
    std::size_t Waiting() const { return m_end - m_begin; }
    const std::uint8_t* Begin() const { return m_data.data() + m_begin; }

    // Input: the whole buffer for one receive, then how much it got.
    std::uint8_t* Whole() { return m_data.data(); }
    void Filled(std::size_t count);
    std::uint8_t Take() { return m_data[m_begin++]; }

    // Output: appends what fits; returns how many bytes it took.
    std::size_t Append(const std::uint8_t* bytes, std::size_t count);
    void Consume(std::size_t count);

private:
    std::array<std::uint8_t, kSize> m_data{};
    std::size_t m_begin = 0;
    std::size_t m_end = 0;
};
