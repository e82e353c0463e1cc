#pragma once

#include <vector>

#include "targets/slideshow/PresentationContent.h"
#include "targets/slideshow/ZipArchive.h"

namespace slideshow {

// Reads an OpenDocument presentation: the draw:page elements of content.xml
// in document order, each with its shapes and its presentation:notes.
class OdpReader {
public:
    explicit OdpReader(const ZipArchive& package) : m_package(package) {}

    // True when the package is an OpenDocument file of any kind.
    bool Recognizes() const;
    // Throws ReadFailure, also for an OpenDocument file that is no
    // presentation.
    std::vector<SlideContent> ReadSlides(const ReadProgress& progress = {}) const;

private:
    const ZipArchive& m_package;
};

}  // namespace slideshow
