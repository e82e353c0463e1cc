/*
 * Hands out a file's bytes through TagLib's stream interface while charging each read against one
 * budget.
 */
#include "targets/media/BoundedStream.h"

#include <algorithm>

namespace media {

BoundedStream::BoundedStream(const targetfiles::FileDescriptor& file, std::string name,
                             std::size_t budget)
    : m_name(std::move(name)), m_file(file.Duplicate(), true), m_left(budget) {}

TagLib::ByteVector BoundedStream::readBlock(unsigned long length) {
    if (m_left == 0) {
        m_exceeded = m_exceeded || length > 0;
        return {};
    }
    // With 10 bytes left, a request for 16 reads 10 at most and counts as exceeded.
    const unsigned long allowed = std::min<unsigned long>(length, m_left);
    TagLib::ByteVector block = m_file.readBlock(allowed);
    m_left -= std::min<std::size_t>(block.size(), m_left);
    if (allowed < length) {
        m_exceeded = true;
    }
    return block;
}

}  // namespace media
