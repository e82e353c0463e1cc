#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>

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

    explicit ZipArchive(const std::string& path);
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
