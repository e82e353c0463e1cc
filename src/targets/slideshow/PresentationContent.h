#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace slideshow {

// What the program keeps of a presentation file. Texts are UTF-8 with 0x0D
// between paragraphs and 0x0B at line breaks inside a paragraph, as
// TextRange.Text gives them.
struct ShapeContent {
    bool hasTextFrame = false;
    bool isTitle = false;
    std::string text;
    // The members of a group shape, whose own text frame is none.
    std::vector<ShapeContent> children;
};

struct SlideContent {
    std::vector<ShapeContent> shapes;
    bool hasNotesPage = false;
    std::vector<ShapeContent> notesShapes;
    // Pages of the deck's PDF this slide shows, one after another: its
    // builds. Only a PDF deck has more than one.
    int builds = 1;
};

// Called by a reader after each slide: how many are read, of how many.
using ReadProgress = std::function<void(std::size_t done, std::size_t total)>;

struct PresentationContent {
    std::string path;
    // The file is a PDF, whose pages are the slides' pictures.
    bool isPdf = false;
    // In show order. Shared, never null: each Open of an unchanged file is
    // a presentation of its own over the slides read the first time.
    std::shared_ptr<const std::vector<SlideContent>> slides =
        std::make_shared<const std::vector<SlideContent>>();
};

}  // namespace slideshow
