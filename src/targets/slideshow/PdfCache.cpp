/*
 * Keeps PDFs in a folder under names made from a key, which KeyOf derives from the deck's bytes
 * and the converter's identity, so a change in either leads to a different file. Find and Store
 * set a file's modification time to now, and Trim reads that time as its last use when it deletes
 * the oldest files to get down to the size limit.
 */
#include "targets/slideshow/PdfCache.h"

#include <glib.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <vector>

namespace slideshow {

namespace fs = std::filesystem;

fs::path PdfCache::DefaultFolder() {
    const char* cache = std::getenv("XDG_CACHE_HOME");
    // A relative or empty XDG_CACHE_HOME is ignored in favour of the home folder.
    fs::path base = cache != nullptr && cache[0] == '/' ? fs::path(cache) : fs::path();
    if (base.empty()) {
        const char* home = std::getenv("HOME");
        base = fs::path(home != nullptr ? home : "/tmp") / ".cache";
    }
    return base / "deskwand" / "slides";
}

std::string PdfCache::KeyOf(const std::string& deckPath, const std::string& converterIdentity) {
    std::ifstream in(deckPath, std::ios::binary);
    if (!in) {
        return {};
    }
    GChecksum* sum = g_checksum_new(G_CHECKSUM_SHA256);
    g_checksum_update(sum, reinterpret_cast<const guchar*>(converterIdentity.data()),
                      static_cast<gssize>(converterIdentity.size()));
    // Keeps the two inputs apart: without it, identity "v1" with deck "2x" would hash like "v12"
    // with "x".
    g_checksum_update(sum, reinterpret_cast<const guchar*>("\n"), 1);
    std::vector<char> chunk(1 << 16);
    // A last, short read fails the stream, so gcount decides whether bytes remain to hash: 70000
    // bytes go in as 65536, then 4464.
    while (in.read(chunk.data(), static_cast<std::streamsize>(chunk.size())) || in.gcount() > 0) {
        g_checksum_update(sum, reinterpret_cast<const guchar*>(chunk.data()), in.gcount());
    }
    std::string key = g_checksum_get_string(sum);
    g_checksum_free(sum);
    return key;
}

std::optional<fs::path> PdfCache::Find(const std::string& key) const {
    std::error_code error;
    const fs::path path = m_folder / (key + ".pdf");
    if (key.empty() || !fs::is_regular_file(path, error)) {
        return std::nullopt;
    }
    fs::last_write_time(path, fs::file_time_type::clock::now(), error);
    return path;
}

std::optional<fs::path> PdfCache::Store(const std::string& key, const fs::path& pdf) const {
    std::error_code error;
    fs::create_directories(m_folder, error);
    const fs::path path = m_folder / (key + ".pdf");
    const fs::path part = m_folder / (key + ".part");
    // Copied under a temporary name first, so a reader never finds half a PDF.
    fs::copy_file(pdf, part, fs::copy_options::overwrite_existing, error);
    // A failed copy skips the rename; otherwise the comma expression tests the rename's own error.
    if (error || (fs::rename(part, path, error), error)) {
        fs::remove(part, error);
        return std::nullopt;
    }
    fs::last_write_time(path, fs::file_time_type::clock::now(), error);
    Trim(path);
    return path;
}

void PdfCache::Trim(const fs::path& keep) const {
    struct Entry {
        fs::path path;
        fs::file_time_type used;
        std::uintmax_t size;
    };
    std::vector<Entry> entries;
    std::uintmax_t total = 0;
    std::error_code error;
    for (const fs::directory_entry& item : fs::directory_iterator(m_folder, error)) {
        if (item.path().extension() != ".pdf" || !item.is_regular_file(error)) {
            continue;
        }
        Entry entry{item.path(), item.last_write_time(error), item.file_size(error)};
        total += entry.size;
        entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const Entry& a, const Entry& b) { return a.used < b.used; });
    for (const Entry& entry : entries) {
        if (total <= m_maxBytes) {
            break;
        }
        // The file just stored stays even if it alone exceeds the limit, and the total drops only
        // when a removal succeeds. With a limit of 100 and files of 60, 30 and 40, oldest first,
        // removing the 60 leaves 70 and the loop stops.
        if (entry.path != keep && fs::remove(entry.path, error)) {
            total -= entry.size;
        }
    }
}

}  // namespace slideshow
