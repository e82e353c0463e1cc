/*
 * Turns a PDF's pages into slides in one pass: neighbouring pages with the same label form a run,
 * and each run becomes one slide. The outline and notes are fetched once, keyed by page index, and
 * finish looks up the run's pages in them.
 */
#include "targets/slideshow/PdfReader.h"

#include <algorithm>

#include "targets/slideshow/PdfpcNotes.h"

namespace slideshow {

namespace {

// Automation text: paragraphs end with '\r'.
std::string ParagraphText(std::string text) {
    // Removed first, so that "a\r\nb" becomes "a\rb" with one paragraph end.
    std::erase(text, '\r');
    std::replace(text.begin(), text.end(), '\n', '\r');
    return text;
}

}  // namespace

std::vector<SlideContent> PdfReader::ReadSlides(const ReadProgress& progress) const {
    const int pages = m_document.PageCount();
    const std::map<int, std::string> outline = m_document.OutlineTitles();
    const std::map<int, std::string> notes = PdfpcNotes::ForPdf(m_path);

    std::vector<SlideContent> slides;
    std::string lastLabel;
    int first = 0;
    // Closes the run from first up to, not including, end; the caller then moves first.
    auto finish = [&](int end) {
        SlideContent slide;
        slide.builds = end - first;
        std::string title;
        for (int page = first; page < end && title.empty(); ++page) {
            if (auto it = outline.find(page); it != outline.end()) {
                title = it->second;
            }
        }
        if (title.empty()) {
            title = m_document.FirstLine(first);
        }
        if (!title.empty()) {
            slide.shapes.push_back({true, true, ParagraphText(title), {}});
        }
        std::string note;
        for (int page = first; page < end; ++page) {
            auto it = notes.find(page);
            // A note repeated on several builds is taken once.
            if (it != notes.end() && note.find(it->second) == std::string::npos) {
                note += (note.empty() ? "" : "\n") + it->second;
            }
        }
        slide.hasNotesPage = !note.empty();
        if (slide.hasNotesPage) {
            slide.notesShapes.push_back({true, false, ParagraphText(note), {}});
        }
        slides.push_back(std::move(slide));
        if (progress) {
            progress(static_cast<std::size_t>(end), static_cast<std::size_t>(pages));
        }
    };
    for (int page = 0; page < pages; ++page) {
        std::string label = m_document.PageLabel(page);
        // Labels 1, 2, 2, 3 give slides of 1, 2 and 1 builds. Pages without a label stay separate.
        if (page > 0 && (label.empty() || label != lastLabel)) {
            finish(page);
            first = page;
        }
        lastLabel = std::move(label);
    }
    // No label change follows the last run.
    finish(pages);
    return slides;
}

}  // namespace slideshow
