/*
 * Makes one receive's bytes ready for taking, never beyond kSize.
 */
#include "link/LinkBuffer.h"

#include <algorithm>

void LinkBuffer::Filled(std::size_t count) {
    m_begin = 0;
    m_end = std::min(count, kSize);
}
