/*
 * Collects text by walking PowerPoint's objects from slide show window 1 down to the text ranges.
 * Both readers check for an application and a show first, and both catch AutomationError, so a
 * failed call costs text and does not reach the page. The text is converted for the handheld
 * before its break characters become line feeds.
 */
#include "powerpoint/CSlideTextReader.h"

#include <algorithm>

#include "automation/AutomationError.h"
#include "automation/HandheldText.h"

namespace {

// Line breaks (0x0B) and paragraph ends (0x0D) reach the handheld as line feeds.
std::string WithLineFeeds(std::string text) {
    std::replace(text.begin(), text.end(), '\x0B', '\n');
    std::replace(text.begin(), text.end(), '\r', '\n');
    return text;
}

}  // namespace

std::string CSlideTextReader::ReadTitle() const {
    std::string title;
    if (m_app.IsNull()) {
        return title;
    }
    try {
        const CPPSlideShowWindows windows = m_app.GetSlideShowWindows();
        if (windows.GetCount() <= 0) {
            return title;
        }
        const CPPTextRange range = windows.Item(1)
                                       .GetView()
                                       .GetSlide()
                                       .GetShapes()
                                       .GetTitle()
                                       .GetTextFrame()
                                       .GetTextRange();
        title = WithLineFeeds(automation::ToHandheldText(range.GetText()));
    } catch (const automation::AutomationError&) {
        // No title on the slide, or PowerPoint failed otherwise.
        title = "???";
    }
    return title;
}

std::string CSlideTextReader::ReadNotes() const {
    std::string notes;
    if (m_app.IsNull()) {
        return notes;
    }
    try {
        const CPPSlideShowWindows windows = m_app.GetSlideShowWindows();
        if (windows.GetCount() <= 0) {
            return notes;
        }
        // The notes page can be a null wrapper, so it is tested before its shapes are asked for.
        const CPPSlideRange notesPage = windows.Item(1).GetView().GetSlide().GetNotesPage();
        if (!notesPage.IsNull()) {
            const CPPShapes shapes = notesPage.GetShapes();
            // The count is read again before each step.
            for (std::int32_t i = 1; i <= shapes.GetCount(); ++i) {
                const CPPShape shape = shapes.Item(automation::Variant(i));
                // Shapes without a text frame are passed over before their frame is requested.
                if (shape.GetHasTextFrame() != 0) {
                    // Nothing is put between shapes: "A" and "B" join as "AB".
                    notes +=
                        automation::ToHandheldText(shape.GetTextFrame().GetTextRange().GetText());
                }
            }
        }
    } catch (const automation::AutomationError&) {
        // What was gathered before the failure is used as it is.
        return notes;
    }
    // One pass over the joined text replaces the breaks of all shapes.
    return WithLineFeeds(std::move(notes));
}
