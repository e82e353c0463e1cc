/*
 * Finds the speaker notes that belong to a PDF and returns them by page index. ForPdf derives the
 * notes file's name, reads it into a string and passes that to Parse, which skips entries of the
 * wrong shape.
 */
#include "targets/slideshow/PdfpcNotes.h"

#include <unistd.h>

#include <filesystem>
#include <nlohmann/json.hpp>

#include "targets/files/RegularFile.h"

namespace slideshow {

std::map<int, std::string> PdfpcNotes::ForPdf(const std::string& pdfPath) {
    const std::string path = std::filesystem::path(pdfPath).replace_extension(".pdfpc").string();
    const targetfiles::RegularFile::Opened opened = targetfiles::RegularFile::Open(path);
    if (!opened.fd.IsOpen() || opened.size > static_cast<std::int64_t>(kMaxFileBytes)) {
        return {};
    }
    std::string json(static_cast<std::size_t>(opened.size), '\0');
    // A short read trims the string to the bytes that arrived; a failed one leaves it empty, which
    // is not valid JSON and so gives no notes.
    const ssize_t got = ::pread(opened.fd.Get(), json.data(), json.size(), 0);
    json.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    return Parse(json);
}

std::map<int, std::string> PdfpcNotes::Parse(const std::string& json) {
    std::map<int, std::string> notes;
    // With exceptions off, bad text yields a discarded value, which is no object and fails the
    // next test.
    const nlohmann::json root = nlohmann::json::parse(json, nullptr, false);
    if (!root.is_object() || !root.contains("pages") || !root["pages"].is_array()) {
        return notes;
    }
    for (const nlohmann::json& page : root["pages"]) {
        if (!page.is_object() || !page.contains("idx") || !page["idx"].is_number_integer() ||
            !page.contains("note") || !page["note"].is_string()) {
            continue;
        }
        const auto index = page["idx"].get<long long>();
        std::string note = page["note"].get<std::string>();
        // Checked before the cast to int; a repeated index keeps the last note that is not empty.
        if (index >= 0 && index <= INT32_MAX && !note.empty()) {
            notes[static_cast<int>(index)] = std::move(note);
        }
    }
    return notes;
}

}  // namespace slideshow
