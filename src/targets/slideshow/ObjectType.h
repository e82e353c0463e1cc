/*
 * Tags each automation object with its type and turns the tag into text. The names are string
 * literals, so a returned pointer stays valid for the whole run and needs no freeing.
 */
#pragma once

namespace slideshow {

// The program's object types, as the call log names them.
enum class ObjectType {
    Application,
    Presentations,
    Presentation,
    Slides,
    SlideShowSettings,
    SlideShowWindows,
    SlideShowWindow,
    SlideShowView,
    Slide,
    NotesPage,  // a SlideRange
    Shapes,
    Shape,
    TextFrame,
    TextRange,
};

constexpr const char* ObjectTypeName(ObjectType type) {
    switch (type) {
        case ObjectType::Application:
            return "Application";
        case ObjectType::Presentations:
            return "Presentations";
        case ObjectType::Presentation:
            return "Presentation";
        case ObjectType::Slides:
            return "Slides";
        case ObjectType::SlideShowSettings:
            return "SlideShowSettings";
        case ObjectType::SlideShowWindows:
            return "SlideShowWindows";
        case ObjectType::SlideShowWindow:
            return "SlideShowWindow";
        case ObjectType::SlideShowView:
            return "SlideShowView";
        case ObjectType::Slide:
            return "Slide";
        // The one tag whose text differs from its enumerator: a notes page reports itself as
        // "SlideRange".
        case ObjectType::NotesPage:
            return "SlideRange";
        case ObjectType::Shapes:
            return "Shapes";
        case ObjectType::Shape:
            return "Shape";
        case ObjectType::TextFrame:
            return "TextFrame";
        case ObjectType::TextRange:
            return "TextRange";
    }
    // Each enumerator returns inside the switch, so only a value cast from some other number gets
    // here. A new enumerator without a case would also be named "Object".
    return "Object";
}

}  // namespace slideshow
