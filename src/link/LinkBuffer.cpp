#include "link/LinkBuffer.h"

#include <algorithm>
#include <cstring>

void LinkBuffer::Filled(std::size_t count) {
    m_begin = 0;
    m_end = std::min(count, kSize);
}

std::size_t LinkBuffer::Append(const std::uint8_t* bytes, std::size_t count) {
    if (m_begin > 0) {
        std::memmove(m_data.data(), m_data.data() + m_begin, Waiting());
        m_end -= m_begin;
        m_begin = 0;
    }
    const std::size_t taken = std::min(count, kSize - m_end);
    std::memcpy(m_data.data() + m_end, bytes, taken);
    m_end += taken;
    return taken;
}

void LinkBuffer::Consume(std::size_t count) {
    m_begin += std::min(count, Waiting());
    if (m_begin == m_end) {
        m_begin = m_end = 0;
    }
}
