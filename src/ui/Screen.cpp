/*
 * Creates the surface once and passes on content or size only when it differs.
 */
#include "ui/Screen.h"

namespace ui {

Screen::~Screen() {
    // Runs while the object is still a Screen, before its members go.
    DestroyWindow();
}

void Screen::Create(Desktop& desktop) {
    if (!Exists()) {
        CreateWindow(desktop, nullptr, 0, Rect{}, 0, true, true);
    }
}

void Screen::SetContent(const std::string& title, const std::string& body, Shade shade,
                        std::shared_ptr<const Image> picture, const std::string& note) {
    if (title == m_title && body == m_body && shade == m_shade && picture == m_picture &&
        note == m_note) {
        return;
    }
    m_title = title;
    m_body = body;
    m_shade = shade;
    m_picture = std::move(picture);
    m_note = note;
    Notify(Change::Content);
}

void Screen::SetPixelSize(PixelSize size) {
    // A size without area is ignored and the last one stays.
    if (size.width <= 0 || size.height <= 0 || size == m_pixelSize) {
        return;
    }
    m_pixelSize = size;
    // Called after storing, so an override reads the new size.
    OnPixelSize();
}

}  // namespace ui
