#pragma once

#include <string>

#include "ui/Window.h"

namespace ui {

// A full-screen top-level surface on the primary screen that shows a title
// and a body of text, or a plain black or white screen. Keys and clicks reach
// OnKey and OnClick.
class Screen : public Window {
public:
    enum class Shade { Content, Black, White };

    ~Screen() override;

    WindowKind Kind() const override { return WindowKind::Screen; }

    void Create(Desktop& desktop);
    using Window::DestroyWindow;

    void SetContent(const std::string& title, const std::string& body, Shade shade);
    const std::string& Title() const { return m_title; }
    const std::string& Body() const { return m_body; }
    Shade GetShade() const { return m_shade; }

    // Called by the host for the user's input.
    virtual void OnKey(int key) { (void)key; }
    virtual void OnClick() {}

private:
    std::string m_title;
    std::string m_body;
    Shade m_shade = Shade::Content;
};

}  // namespace ui
