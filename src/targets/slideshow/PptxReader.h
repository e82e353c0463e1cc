#pragma once

#include <string>
#include <vector>

#include "targets/slideshow/PresentationContent.h"
#include "targets/slideshow/XmlPart.h"
#include "targets/slideshow/ZipArchive.h"

namespace slideshow {

// Reads an Office Open XML presentation: the slides in the order of the
// presentation's slide list, each with its shapes and its notes page.
class PptxReader {
public:
    explicit PptxReader(const ZipArchive& package) : m_package(package) {}

    // True when the package says it is an Office Open XML document.
    bool Recognizes() const;
    // Throws ReadFailure.
    std::vector<SlideContent> ReadSlides(const ReadProgress& progress = {}) const;

private:
    struct Relationship {
        std::string id;
        std::string type;    // the last segment of the type URI: "slide", "notesSlide"
        std::string target;  // the resolved part name; empty for external targets
    };

    std::vector<Relationship> RelationshipsOf(const std::string& part) const;
    std::string MainPart() const;
    SlideContent ReadSlide(const std::string& part) const;
    std::vector<ShapeContent> ReadNotes(const std::string& part) const;

    const ZipArchive& m_package;
};

}  // namespace slideshow
