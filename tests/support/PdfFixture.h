#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

// PDF decks for tests, drawn with cairo the way a presentation tool writes
// them: page labels shared by the builds of one slide, an outline pointing
// at pages, a line of text and a coloured panel on each page.
namespace fixtures {

struct PdfPageSpec {
    // Empty: no label. Not a plain number: cairo 1.16 files those wrongly.
    std::string label;
    std::string text;                 // drawn near the top; empty: none
    std::string outlineTitle;         // empty: no outline entry for this page
    std::uint32_t colour = 0x3366CC;  // 0xRRGGBB of the panel in the middle
};

// Pages of 400 by 300 points (4:3) unless told otherwise.
void WritePdf(const std::filesystem::path& path, const std::vector<PdfPageSpec>& pages,
              double width = 400, double height = 300);

// A PDF written object by object: `pageCount` pages with the given media
// box, all drawn by one content stream, for files that no drawing library
// would write.
std::string HandMadePdf(int pageCount, const std::string& mediaBox, const std::string& content);

// One page showing a black picture of side by side pixels, compressed to a
// fraction of its size: small on disk, large once decoded.
std::string PictureBombPdf(int side);

}  // namespace fixtures
