#pragma once

#include <map>
#include <string>

namespace slideshow {

// The speaker notes that a PDF presenter console keeps beside a PDF, in
// its JSON notes file (format 2): a note for a page, by page index from 0.
class PdfpcNotes {
public:
    static constexpr std::size_t kMaxFileBytes = 8u << 20;

    // The notes file of that PDF ("talk.pdf" has "talk.pdfpc"); none when
    // there is no such file or it cannot be read as one.
    static std::map<int, std::string> ForPdf(const std::string& pdfPath);
    // Notes from the file's text; none from text that is no notes file.
    static std::map<int, std::string> Parse(const std::string& json);
};

}  // namespace slideshow
