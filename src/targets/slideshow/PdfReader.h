#pragma once

#include <vector>

#include "targets/slideshow/PdfDocument.h"
#include "targets/slideshow/PresentationContent.h"

namespace slideshow {

// The slides of a PDF deck. Pages that share a label are the builds of one
// slide, as overlays are written; a slide's title is the outline entry that
// points at one of its pages, else its first line of text; its notes come
// from the notes file beside the PDF.
class PdfReader {
public:
    // The file is read from its descriptor; the path finds the notes file.
    PdfReader(const std::string& path, const targetfiles::FileDescriptor& file)
        : m_path(path), m_document(file) {}

    std::vector<SlideContent> ReadSlides(const ReadProgress& progress) const;

private:
    std::string m_path;
    PdfDocument m_document;
};

}  // namespace slideshow
