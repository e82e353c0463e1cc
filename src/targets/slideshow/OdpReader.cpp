/*
 * Turns the content.xml of an OpenDocument package into a list of slides. ReadSlides checks the
 * mimetype entry and the root element, counts the pages, then gives each page and its notes to
 * ReadShapes, which calls itself for groups and takes the text from OdpText. Problems are thrown
 * as ReadFailure, so a caller gets the whole list or none of it.
 */
#include "targets/slideshow/OdpReader.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "targets/slideshow/OdpText.h"
#include "targets/slideshow/ReadFailure.h"
#include "targets/slideshow/XmlPart.h"

namespace slideshow {

namespace {

constexpr std::size_t kMaxSlides = 10000;
constexpr int kMaxGroupDepth = 32;
constexpr std::string_view kMimePrefix = "application/vnd.oasis.opendocument.";

// Drawing shapes that hold their text directly, as text:p children.
bool IsDrawnShape(pugi::xml_node node) {
    constexpr std::array<std::string_view, 11> kinds = {
        "custom-shape",    "rect",    "ellipse", "circle",   "polygon", "polyline", "path",
        "regular-polygon", "caption", "line",    "connector"};
    for (std::string_view kind : kinds) {
        if (XmlPart::Is(node, kind)) {
            return true;
        }
    }
    return false;
}

// Appends one entry per shape in document order. A group is a single entry with its members in
// children, so it takes one place in the list whatever it holds.
void ReadShapes(pugi::xml_node page, int depth, std::vector<ShapeContent>& shapes) {
    for (pugi::xml_node child : page.children()) {
        ShapeContent shape;
        if (XmlPart::Is(child, "frame")) {
            const pugi::xml_node box = XmlPart::Child(child, "text-box");
            // A frame without a text-box, such as a picture, leaves box null: no text frame and an
            // empty text, but still an entry.
            shape.hasTextFrame = static_cast<bool>(box);
            shape.isTitle = XmlPart::Attribute(child, "class", true) == "title";
            shape.text = OdpText::OfContainer(box);
        } else if (IsDrawnShape(child)) {
            // Closed shapes can always take text; lines only when they have some.
            const bool line = XmlPart::Is(child, "line") || XmlPart::Is(child, "connector");
            shape.hasTextFrame = !line || OdpText::HasText(child);
            shape.text = OdpText::OfContainer(child);
        } else if (XmlPart::Is(child, "g")) {
            // Bounds the recursion. A group at depth 32 is still listed, with no children.
            if (depth < kMaxGroupDepth) {
                ReadShapes(child, depth + 1, shape.children);
            }
        } else if (!XmlPart::Is(child, "page-thumbnail")) {
            continue;  // notes, forms, animations: no shapes
        }
        // A page-thumbnail matches no branch above and arrives here with the defaults, so it
        // counts as a shape without text.
        shapes.push_back(std::move(shape));
    }
}

}  // namespace

bool OdpReader::Recognizes() const {
    // When there is a mimetype entry it decides alone; content.xml is looked for only without one.
    const std::optional<std::string> mime = m_package.ReadIfPresent("mimetype");
    if (mime) {
        return mime->starts_with(kMimePrefix);
    }
    return m_package.Has("content.xml");
}

std::vector<SlideContent> OdpReader::ReadSlides(const ReadProgress& progress) const {
    const std::optional<std::string> mime = m_package.ReadIfPresent("mimetype");
    // A prefix test, so a type that continues after "presentation", as the template type does,
    // passes too.
    if (mime && !mime->starts_with(std::string(kMimePrefix) + "presentation")) {
        throw ReadFailure("the package holds no presentation but another kind of document (" +
                          *mime + ")");
    }
    const XmlPart content("content.xml", m_package.Read("content.xml"));
    const pugi::xml_node presentation =
        XmlPart::Child(XmlPart::Child(content.Root(), "body"), "presentation");
    if (!XmlPart::Is(content.Root(), "document-content") || !presentation) {
        throw ReadFailure("the package holds no presentation");
    }
    // Counted ahead of the reading so that progress can tell the total from the first slide on.
    std::size_t total = 0;
    for (pugi::xml_node page : presentation.children()) {
        total += XmlPart::Is(page, "page") ? 1 : 0;
    }
    std::vector<SlideContent> slides;
    for (pugi::xml_node page : presentation.children()) {
        if (!XmlPart::Is(page, "page")) {
            continue;
        }
        // With 10001 pages, 10000 are read and reported as "of 10000", then the next one throws.
        if (slides.size() == kMaxSlides) {
            throw ReadFailure("it has more slides than this program shows");
        }
        SlideContent slide;
        ReadShapes(page, 0, slide.shapes);
        const pugi::xml_node notes = XmlPart::Child(page, "notes");
        slide.hasNotesPage = static_cast<bool>(notes);
        // Without notes the node is null and has no children, so notesShapes stays empty.
        ReadShapes(notes, 0, slide.notesShapes);
        slides.push_back(std::move(slide));
        if (progress) {
            progress(slides.size(), std::min(total, kMaxSlides));
        }
    }
    return slides;
}

}  // namespace slideshow
