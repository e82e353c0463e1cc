#pragma once

#include <taglib/tfilestream.h>
#include <taglib/tiostream.h>

#include <cstddef>
#include <string>

#include "targets/files/FileDescriptor.h"

namespace media {

// TagLib's read access to an already opened file, with a budget: once the
// reads together pass it, every further read ends as at the end of the
// file. A damaged or hollow file then costs a bounded walk, not all of it.
class BoundedStream : public TagLib::IOStream {
public:
    BoundedStream(const targetfiles::FileDescriptor& file, std::string name, std::size_t budget);

    bool Exceeded() const { return m_exceeded; }

    TagLib::FileName name() const override { return m_name.c_str(); }
    TagLib::ByteVector readBlock(unsigned long length) override;
    void writeBlock(const TagLib::ByteVector&) override {}
    void insert(const TagLib::ByteVector&, unsigned long, unsigned long) override {}
    void removeBlock(unsigned long, unsigned long) override {}
    bool readOnly() const override { return true; }
    bool isOpen() const override { return m_file.isOpen(); }
    void seek(long offset, Position p) override { m_file.seek(offset, p); }
    void clear() override { m_file.clear(); }
    long tell() const override { return m_file.tell(); }
    long length() override { return m_file.length(); }
    void truncate(long) override {}

private:
    std::string m_name;
    TagLib::FileStream m_file;  // over its own duplicate of the descriptor
    std::size_t m_left;
    bool m_exceeded = false;
};

}  // namespace media
