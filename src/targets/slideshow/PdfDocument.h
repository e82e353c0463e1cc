#pragma once

#include <map>
#include <memory>
#include <string>

#include "targets/files/FileDescriptor.h"

struct _PopplerDocument;

namespace slideshow {

// A PDF file through Poppler: its pages, their labels, texts and outline
// (PageDrawer draws them). One thread at a time uses an instance. A file
// that cannot be read throws ReadFailure.
class PdfDocument {
public:
    // More pages than a talk could have: refused before anything is read.
    static constexpr int kMaxPages = 3000;

    // Opened by name, once, as a regular file.
    explicit PdfDocument(const std::string& path);
    // Read from a file opened already; the descriptor stays the caller's.
    explicit PdfDocument(const targetfiles::FileDescriptor& file);
    ~PdfDocument();
    PdfDocument(const PdfDocument&) = delete;
    PdfDocument& operator=(const PdfDocument&) = delete;

    // Whether the file starts as a PDF does (only its head is read).
    static bool LooksLikePdf(const targetfiles::FileDescriptor& file);

    int PageCount() const { return m_pages; }
    // The page's label ("3", "iv"), empty when it has none.
    std::string PageLabel(int index) const;
    // The first line of the page's text with its spaces trimmed, or empty.
    std::string FirstLine(int index) const;
    // For each page an outline entry points at, the first such entry's title.
    std::map<int, std::string> OutlineTitles() const;

private:
    void Load(const targetfiles::FileDescriptor& file);

    struct Unref {
        void operator()(_PopplerDocument* document) const;
    };
    std::unique_ptr<_PopplerDocument, Unref> m_document;
    int m_pages = 0;
};

}  // namespace slideshow
