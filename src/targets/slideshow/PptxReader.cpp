/*
 * Reads the slides of an Office Open XML package by following its relationships. MainPart finds
 * the presentation part, ReadSlides walks its slide list and matches each entry to a relationship,
 * and ReadSlide loads that part along with its notes page through ReadNotes. Both use ReadShapes,
 * which turns a shape tree into ShapeContent entries. Wrong root elements and dangling slide
 * entries are thrown as ReadFailure, so no partial list is returned.
 */
#include "targets/slideshow/PptxReader.h"

#include <algorithm>
#include <array>

#include "targets/slideshow/PartName.h"
#include "targets/slideshow/ReadFailure.h"

namespace slideshow {

namespace {

constexpr std::size_t kMaxSlides = 10000;
constexpr int kMaxGroupDepth = 32;

// Joins the pieces, because a parser may split one text into several nodes, for instance around a
// CDATA section.
std::string CharacterData(pugi::xml_node node) {
    std::string text;
    for (pugi::xml_node child : node.children()) {
        if (child.type() == pugi::node_pcdata || child.type() == pugi::node_cdata) {
            text += child.value();
        }
    }
    return text;
}

// a:r and a:fld carry their text in a:t; a:br breaks the line.
std::string ParagraphText(pugi::xml_node paragraph) {
    std::string text;
    for (pugi::xml_node child : paragraph.children()) {
        if (XmlPart::Is(child, "r") || XmlPart::Is(child, "fld")) {
            text += CharacterData(XmlPart::Child(child, "t"));
        } else if (XmlPart::Is(child, "br")) {
            text += '\v';
        }
    }
    return text;
}

// Puts "\r" between paragraphs. The flag, unlike a test for empty text, keeps empty paragraphs:
// "", "A", "" gives "\rA\r". A null body gives an empty text.
std::string BodyText(pugi::xml_node body) {
    std::string text;
    bool first = true;
    for (pugi::xml_node child : body.children()) {
        if (XmlPart::Is(child, "p")) {
            text += (first ? "" : "\r") + ParagraphText(child);
            first = false;
        }
    }
    return text;
}

// The result is a view, so use it only while the part that owns the node is loaded.
std::string_view PlaceholderType(pugi::xml_node shape) {
    const pugi::xml_node ph =
        XmlPart::Child(XmlPart::Child(XmlPart::Child(shape, "nvSpPr"), "nvPr"), "ph");
    return XmlPart::Attribute(ph, "type");
}

// What a notes page shows besides its notes: the page number, date,
// header and footer are no notes.
bool IsNotesFurniture(std::string_view type) {
    constexpr std::array<std::string_view, 4> furniture = {"sldNum", "dt", "hdr", "ftr"};
    return std::find(furniture.begin(), furniture.end(), type) != furniture.end();
}

// Appends shapes in tree order, which is the order their entries keep. Elements that match no
// branch, such as the tree's own properties, are passed over without an entry.
void ReadShapeTree(pugi::xml_node tree, bool notesPage, int depth,
                   std::vector<ShapeContent>& shapes) {
    for (pugi::xml_node child : tree.children()) {
        if (XmlPart::Is(child, "sp")) {
            const std::string_view type = PlaceholderType(child);
            // Left out altogether, so these placeholders take no place in the notes page's shape
            // list.
            if (notesPage && IsNotesFurniture(type)) {
                continue;
            }
            ShapeContent shape;
            // Every drawn shape can take text, but a notes page's slide image.
            shape.hasTextFrame = type != "sldImg";
            // Both kinds of title placeholder count on a slide; on a notes page no shape is marked
            // as the title.
            shape.isTitle = !notesPage && (type == "title" || type == "ctrTitle");
            if (shape.hasTextFrame) {
                shape.text = BodyText(XmlPart::Child(child, "txBody"));
            }
            shapes.push_back(std::move(shape));
        } else if (XmlPart::Is(child, "grpSp")) {
            ShapeContent group;
            // Past the limit the group keeps its place in the list but has no children.
            if (depth < kMaxGroupDepth) {
                ReadShapeTree(child, notesPage, depth + 1, group.children);
            }
            shapes.push_back(std::move(group));
        } else if (XmlPart::Is(child, "AlternateContent")) {
            // Markup for newer readers comes with a fallback for older ones.
            pugi::xml_node choice = XmlPart::Child(child, "Fallback");
            // Only one branch is read, since both describe the same drawing and reading both would
            // list it twice.
            if (!choice) {
                choice = XmlPart::Child(child, "Choice");
            }
            if (depth < kMaxGroupDepth) {
                // Goes into the same list, not into children: the wrapper is no group and takes no
                // place of its own. The depth still grows, as wrappers can nest too.
                ReadShapeTree(choice, notesPage, depth + 1, shapes);
            }
        } else if (XmlPart::Is(child, "pic") || XmlPart::Is(child, "graphicFrame") ||
                   XmlPart::Is(child, "cxnSp") || XmlPart::Is(child, "contentPart")) {
            // Pictures, tables, charts and connectors get an empty entry without a text frame, so
            // that the shapes after them keep their positions.
            shapes.push_back(ShapeContent{});
        }
    }
}

// A part without a shape tree gives an empty list, not a failure.
std::vector<ShapeContent> ReadShapes(const XmlPart& part, bool notesPage) {
    const pugi::xml_node tree = XmlPart::Child(XmlPart::Child(part.Root(), "cSld"), "spTree");
    std::vector<ShapeContent> shapes;
    ReadShapeTree(tree, notesPage, 0, shapes);
    return shapes;
}

// A type URI ending in "/relationships/slide" gives "slide", so the comparisons don't depend on
// the namespace before it. Text without a slash is returned whole.
std::string LastSegment(std::string_view uri) {
    const std::size_t slash = uri.rfind('/');
    return std::string(slash == std::string_view::npos ? uri : uri.substr(slash + 1));
}

}  // namespace

// Word and Excel files pass this test too; ReadSlides turns them away by the root element of their
// main part.
bool PptxReader::Recognizes() const {
    return m_package.Has("_rels/.rels") || m_package.Has("ppt/presentation.xml");
}

std::vector<PptxReader::Relationship> PptxReader::RelationshipsOf(const std::string& part) const {
    const std::string name = RelationshipsPartOf(part);
    std::vector<Relationship> relationships;
    const std::optional<std::string> data = m_package.ReadIfPresent(name);
    // Parts without relationships need not have this file, so its absence means an empty list and
    // no error.
    if (!data) {
        return relationships;
    }
    const XmlPart xml(name, *data);
    for (pugi::xml_node child : xml.Root().children()) {
        if (!XmlPart::Is(child, "Relationship")) {
            continue;
        }
        // An external target is no part of the package. It gets the same empty name as one that
        // ResolvePartName refuses, so users of the list need only test target for empty.
        const bool external = XmlPart::Attribute(child, "TargetMode") == "External";
        relationships.push_back(Relationship{
            std::string(XmlPart::Attribute(child, "Id")),
            LastSegment(XmlPart::Attribute(child, "Type")),
            external ? std::string()
                     : ResolvePartName(part, std::string(XmlPart::Attribute(child, "Target")))});
    }
    return relationships;
}

// Takes the first usable officeDocument relationship of the package itself, or else the customary
// name, which ReadSlides then finds or reports as missing.
std::string PptxReader::MainPart() const {
    for (const Relationship& r : RelationshipsOf("")) {
        if (r.type == "officeDocument" && !r.target.empty()) {
            return r.target;
        }
    }
    return "ppt/presentation.xml";
}

std::vector<SlideContent> PptxReader::ReadSlides(const ReadProgress& progress) const {
    const std::string main = MainPart();
    const std::optional<std::string> data = m_package.ReadIfPresent(main);
    if (!data) {
        throw ReadFailure("the package holds no presentation");
    }
    const XmlPart presentation(main, *data);
    if (!XmlPart::Is(presentation.Root(), "presentation")) {
        throw ReadFailure("the package holds no presentation but another kind of document");
    }
    const std::vector<Relationship> relationships = RelationshipsOf(main);
    // Without a slide list the node is null, both loops find nothing, and the result is an empty
    // presentation.
    const pugi::xml_node list = XmlPart::Child(presentation.Root(), "sldIdLst");
    std::size_t total = 0;
    for (pugi::xml_node id : list.children()) {
        total += XmlPart::Is(id, "sldId") ? 1 : 0;
    }
    std::vector<SlideContent> slides;
    for (pugi::xml_node id : list.children()) {
        if (!XmlPart::Is(id, "sldId")) {
            continue;
        }
        // This is the relationship id, not the slide's own number, which sldId also keeps in an
        // attribute called id.
        const std::string_view rid = XmlPart::Attribute(id, "id", true);
        auto it = std::find_if(relationships.begin(), relationships.end(), [&](const auto& r) {
            // The type and target are checked as well, so an id that leads to a layout or to an
            // external file counts as a missing slide.
            return r.id == rid && r.type == "slide" && !r.target.empty();
        });
        if (it == relationships.end()) {
            throw ReadFailure(main + " is damaged: its slide list names a slide that is not there");
        }
        // Checked before the part is read: entry 10001 throws without being loaded.
        if (slides.size() == kMaxSlides) {
            throw ReadFailure("it has more slides than this program shows");
        }
        slides.push_back(ReadSlide(it->target));
        if (progress) {
            // The total is capped like the list, so done never exceeds it.
            progress(slides.size(), std::min(total, kMaxSlides));
        }
    }
    return slides;
}

SlideContent PptxReader::ReadSlide(const std::string& part) const {
    const XmlPart slide(part, m_package.Read(part));
    if (!XmlPart::Is(slide.Root(), "sld")) {
        throw ReadFailure(part + " is damaged: it is no slide");
    }
    SlideContent content;
    content.shapes = ReadShapes(slide, false);
    for (const Relationship& r : RelationshipsOf(part)) {
        // A notes relationship whose part is absent is ignored and the slide simply has no notes
        // page. A part that is present but has another root element makes ReadNotes throw, which
        // fails the whole reading.
        if (r.type == "notesSlide" && !r.target.empty() && m_package.Has(r.target)) {
            content.hasNotesPage = true;
            content.notesShapes = ReadNotes(r.target);
            // A slide has one notes page, so the first usable relationship wins.
            break;
        }
    }
    return content;
}

std::vector<ShapeContent> PptxReader::ReadNotes(const std::string& part) const {
    const XmlPart notes(part, m_package.Read(part));
    if (!XmlPart::Is(notes.Root(), "notes")) {
        throw ReadFailure(part + " is damaged: it is no notes page");
    }
    return ReadShapes(notes, true);
}

}  // namespace slideshow
