#pragma once

#include <string>

#include "powerpoint/CPPApplication.h"

// Reads the texts of the slide that slide show window 1 shows, converted to
// the handheld's code page. Both are empty without an application or a show.
class CSlideTextReader {
public:
    explicit CSlideTextReader(const CPPApplication& app) : m_app(app) {}

    // "???" when any call fails, for instance on a slide without a title.
    std::string ReadTitle() const;
    // The texts of the notes page's text shapes, joined in shape order. When
    // a call fails: what was gathered before, as it came.
    std::string ReadNotes() const;

private:
    const CPPApplication& m_app;
};
