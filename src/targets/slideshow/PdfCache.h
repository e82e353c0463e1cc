#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace slideshow {

// Exported PDFs kept by a key made of the deck's content and the
// converter's version, in a folder bounded in size: the entries used least
// lately go first.
class PdfCache {
public:
    static constexpr std::uintmax_t kDefaultMaxBytes = 512u << 20;

    PdfCache(std::filesystem::path folder, std::uintmax_t maxBytes = kDefaultMaxBytes)
        : m_folder(std::move(folder)), m_maxBytes(maxBytes) {}

    // $XDG_CACHE_HOME/deskwand/slides, or ~/.cache/deskwand/slides.
    static std::filesystem::path DefaultFolder();
    // The key of a deck's bytes as the converter of that identity exports them:
    // a SHA-256 in hex. Empty when the file cannot be read.
    static std::string KeyOf(const std::string& deckPath, const std::string& converterIdentity);

    const std::filesystem::path& Folder() const { return m_folder; }
    // The PDF kept for the key, marked as used now; none when there is none.
    std::optional<std::filesystem::path> Find(const std::string& key) const;
    // Moves the PDF in under the key and drops the oldest entries beyond the
    // bound (never the new one). Empty when it cannot be stored.
    std::optional<std::filesystem::path> Store(const std::string& key,
                                               const std::filesystem::path& pdf) const;

private:
    void Trim(const std::filesystem::path& keep) const;

    std::filesystem::path m_folder;
    std::uintmax_t m_maxBytes;
};

}  // namespace slideshow
