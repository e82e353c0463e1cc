/*
 * Creates the surface at most once at a time and notifies the host only when title, body or shade
 * really differs.
 */
#include "ui/Screen.h"

namespace ui {

Screen::~Screen() {
    DestroyWindow();
}

void Screen::Create(Desktop& desktop) {
    if (!Exists()) {
        CreateWindow(desktop, nullptr, 0, Rect{}, 0, true, true);
    }
}

void Screen::SetContent(const std::string& title, const std::string& body, Shade shade) {
    if (title == m_title && body == m_body && shade == m_shade) {
        return;
    }
    m_title = title;
    m_body = body;
    m_shade = shade;
    Notify(Change::Content);
}

}  // namespace ui
