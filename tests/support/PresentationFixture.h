#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Small presentation files for tests, written the way the office suites
// write them. Texts use the automation conventions: '\r' ends a paragraph,
// '\v' is a line break inside one, so a text reads back from TextRange.Text
// exactly as it was given.
namespace fixtures {

struct SlideSpec {
    // No value: the slide has no title placeholder at all.
    std::optional<std::string> title;
    // Empty: no body shape.
    std::string body;
    // The text shapes of the notes page, in shape order; empty means a notes
    // page whose one notes placeholder holds no text.
    std::vector<std::string> notes;
    // False: the slide has no notes page.
    bool hasNotesPage = true;
    // Left out of the show by the office suite, still in the file.
    bool hidden = false;
};

struct ZipEntry {
    std::string name;
    std::string data;
};

// The parts of an Office Open XML presentation. The slide files are
// numbered against the show order (the first slide shown is the highest
// numbered file), so only a reader that follows the slide list gets the
// order right. The first slide's title is a centred title placeholder; the
// notes pages carry a slide image and a slide number placeholder as well.
std::vector<ZipEntry> PptxEntries(const std::vector<SlideSpec>& slides);

// The parts of an OpenDocument presentation; bodies are outline lists.
std::vector<ZipEntry> OdpEntries(const std::vector<SlideSpec>& slides);

// Each throws std::runtime_error when the file cannot be written.
void WritePptx(const std::filesystem::path& path, const std::vector<SlideSpec>& slides);
void WriteOdp(const std::filesystem::path& path, const std::vector<SlideSpec>& slides);
// A zip archive of the entries in order ("mimetype" is stored uncompressed),
// for damaged or foreign files: take PptxEntries, change one, write it.
void WriteZip(const std::filesystem::path& path, const std::vector<ZipEntry>& entries);
void WriteBytes(const std::filesystem::path& path, std::string_view bytes);

// Puts markup into the shape tree of a slide or notes part of those entries,
// before the tree ends, where a reader passes over what it does not know:
// for parts that are large or full of elements, made from a small deck.
void InsertIntoShapeTree(std::vector<ZipEntry>& entries, const std::string& part,
                         const std::string& markup);

// `count` slides titled "Slide 1", "Slide 2", ..., each with the body
// "Body N" and the notes "Notes N".
std::vector<SlideSpec> NumberedSlides(int count);

}  // namespace fixtures
