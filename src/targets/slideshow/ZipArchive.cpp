/*
 * Opens a zip package read-only through libzip and unpacks single entries into strings. An entry
 * is located by name, checked against its stated size, then read in chunks under one limit for the
 * entry and another for all that this archive has unpacked. Failures are thrown as ReadFailure;
 * only ReadIfPresent reports a missing entry as an empty optional.
 */
#include "targets/slideshow/ZipArchive.h"

#include <zip.h>

#include "targets/slideshow/ReadFailure.h"

namespace slideshow {

namespace {

std::string ErrorText(int code) {
    zip_error_t error;
    zip_error_init_with_code(&error, code);
    // Copied into a string before zip_error_fini, which may free the text that libzip returned.
    std::string text = zip_error_strerror(&error);
    zip_error_fini(&error);
    return text;
}

// Lets unique_ptr close the entry on each way out of ReadIfPresent, including the throws inside
// the read loop.
struct FileCloser {
    void operator()(zip_file_t* file) const { zip_fclose(file); }
};

}  // namespace

ZipArchive::ZipArchive(const targetfiles::FileDescriptor& file) {
    int code = 0;
    // libzip takes over the descriptor it opens, so it gets a duplicate and the caller's own stays
    // open. If opening fails, the duplicate remains with own.
    targetfiles::FileDescriptor own(file.Duplicate());
    if (!own.IsOpen()) {
        throw ReadFailure("the file cannot be read");
    }
    m_archive = zip_fdopen(own.Get(), ZIP_RDONLY, &code);
    if (m_archive != nullptr) {
        own.Release();  // the archive closes it
    } else {
        switch (code) {
            case ZIP_ER_NOENT:
                throw ReadFailure("the file does not exist");
            case ZIP_ER_NOZIP:
                throw ReadFailure("it is not a presentation (the file is no zip package)");
            case ZIP_ER_INCONS:
                throw ReadFailure("the zip package is damaged");
            case ZIP_ER_OPEN:
            case ZIP_ER_READ:
                throw ReadFailure("the file cannot be read");
            default:
                throw ReadFailure("the zip package cannot be opened (" + ErrorText(code) + ")");
        }
    }
}

ZipArchive::~ZipArchive() {
    // Discards instead of closing, as a read-only archive has no changes to write back.
    zip_discard(m_archive);
}

long long ZipArchive::Locate(const std::string& name) const {
    // The exact name goes first, so entries differing only in case can each be reached. A negative
    // result means neither search found one.
    zip_int64_t index = zip_name_locate(m_archive, name.c_str(), ZIP_FL_ENC_GUESS);
    if (index < 0) {
        // Package part names compare without regard to case.
        index = zip_name_locate(m_archive, name.c_str(), ZIP_FL_NOCASE | ZIP_FL_ENC_GUESS);
    }
    return index;
}

bool ZipArchive::Has(const std::string& name) const {
    return Locate(name) >= 0;
}

std::optional<std::string> ZipArchive::ReadIfPresent(const std::string& name) const {
    const long long index = Locate(name);
    if (index < 0) {
        return std::nullopt;
    }
    const auto at = static_cast<zip_uint64_t>(index);
    zip_stat_t stat;
    // Refuses an oversized entry before unpacking any of it. If no size is known, the loop's own
    // count still applies.
    if (zip_stat_index(m_archive, at, 0, &stat) == 0 && (stat.valid & ZIP_STAT_SIZE) != 0 &&
        stat.size > kMaxEntrySize) {
        throw ReadFailure(name + " is too large");
    }
    std::unique_ptr<zip_file_t, FileCloser> file(zip_fopen_index(m_archive, at, 0));
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(m_archive));
        if (code == ZIP_ER_NOPASSWD || code == ZIP_ER_WRONGPASSWD) {
            throw ReadFailure(name + " is encrypted");
        }
        throw ReadFailure(name + " cannot be read from the package (" + ErrorText(code) + ")");
    }
    // The header's size may lie: read no more than the limit in any case.
    std::string data;
    char buffer[16384];
    for (;;) {
        const zip_int64_t got = zip_fread(file.get(), buffer, sizeof buffer);
        if (got < 0) {
            const int code = zip_error_code_zip(zip_file_get_error(file.get()));
            throw ReadFailure(name + " is damaged (" + ErrorText(code) + ")");
        }
        if (got == 0) {
            break;
        }
        // Checked before appending, so data never exceeds the limit; an entry of exactly
        // kMaxEntrySize passes.
        if (data.size() + static_cast<std::size_t>(got) > kMaxEntrySize) {
            throw ReadFailure(name + " is too large");
        }
        // Adds up over the archive's lifetime, so reading the same entry twice counts twice.
        m_totalRead += static_cast<std::size_t>(got);
        if (m_totalRead > kMaxTotalSize) {
            throw ReadFailure("the package unpacks to more than this program reads");
        }
        data.append(buffer, static_cast<std::size_t>(got));
    }
    return data;
}

std::string ZipArchive::Read(const std::string& name) const {
    std::optional<std::string> data = ReadIfPresent(name);
    if (!data) {
        throw ReadFailure(name + " is missing from the package");
    }
    // The explicit move avoids a copy, since returning *data alone would copy the string out of
    // the optional.
    return std::move(*data);
}

}  // namespace slideshow
