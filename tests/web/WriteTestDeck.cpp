// Writes a presentation of numbered slides for the web link's tests:
// write-test-deck PATH [SLIDES]. A PATH ending in .pdf is a PDF deck, each
// page a slide of its own colour with its title in the outline.
#include <cstdlib>
#include <iostream>
#include <string>
#include <vector>

#include "support/PdfFixture.h"
#include "support/PresentationFixture.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: write-test-deck PATH [SLIDES]\n";
        return 2;
    }
    const std::string path = argv[1];
    const int slides = argc > 2 ? std::atoi(argv[2]) : 4;
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".pdf") == 0) {
        // Red, green, blue, grey, and round again.
        const std::uint32_t colours[] = {0xCC2020, 0x20AA20, 0x2040CC, 0x808080};
        std::vector<fixtures::PdfPageSpec> pages;
        for (int n = 1; n <= slides; ++n) {
            const std::string title = "Slide " + std::to_string(n);
            pages.push_back({"s" + std::to_string(n), title, title, colours[(n - 1) % 4]});
        }
        fixtures::WritePdf(path, pages);
        return 0;
    }
    fixtures::WritePptx(path, fixtures::NumberedSlides(slides));
    return 0;
}
