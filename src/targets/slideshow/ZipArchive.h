#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "targets/files/FileDescriptor.h"

struct zip;

namespace slideshow {

// A zip package opened for reading, entries read only by their name. Every
// failure throws ReadFailure with the reason in the program's words.
class ZipArchive {
public:
    // Larger entries are refused, whatever their header claims.
    static constexpr std::size_t kMaxEntrySize = 32u << 20;
    // And all entries read from one package together.
    static constexpr std::size_t kMaxTotalSize = 256u << 20;

    // Reads the package from an open descriptor of the checked file (the
    // archive keeps its own duplicate).
    explicit ZipArchive(const targetfiles::FileDescriptor& file);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    bool Has(const std::string& name) const;
    std::string Read(const std::string& name) const;
    std::optional<std::string> ReadIfPresent(const std::string& name) const;

private:
    long long Locate(const std::string& name) const;

    zip* m_archive = nullptr;
    mutable std::size_t m_totalRead = 0;
};

}  // namespace slideshow
