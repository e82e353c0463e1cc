#pragma once

#include <memory>
#include <string>

#include "ui/Image.h"
#include "ui/Window.h"

namespace ui {

// A full-screen top-level surface on the primary screen that shows a
// picture centred on black, or a title and a body of text with a note
// beneath, or a plain black or white screen. Keys and clicks reach OnKey and
// OnClick; the host tells the screen its size in device pixels.
class Screen : public Window {
public:
    enum class Shade { Content, Black, White };

    ~Screen() override;

    WindowKind Kind() const override { return WindowKind::Screen; }

    void Create(Desktop& desktop);
    using Window::DestroyWindow;

    // With a picture, the content shade shows the picture; the texts are
    // still the window's name and description for assistive tools.
    void SetContent(const std::string& title, const std::string& body, Shade shade,
                    std::shared_ptr<const Image> picture = nullptr, const std::string& note = {});
    const std::string& Title() const { return m_title; }
    const std::string& Body() const { return m_body; }
    Shade GetShade() const { return m_shade; }
    const std::shared_ptr<const Image>& Picture() const { return m_picture; }
    // Why the slide is drawn as text, shown small beneath it.
    const std::string& Note() const { return m_note; }

    struct PixelSize {
        int width = 1920;
        int height = 1080;
        bool operator==(const PixelSize&) const = default;
    };
    PixelSize GetPixelSize() const { return m_pixelSize; }
    // Called by the host when the surface is shown or resized.
    void SetPixelSize(PixelSize size);

    // Called by the host for the user's input.
    virtual void OnKey(int key) { (void)key; }
    virtual void OnClick() {}
    virtual void OnPixelSize() {}

private:
    std::string m_title;
    std::string m_body;
    Shade m_shade = Shade::Content;
    std::shared_ptr<const Image> m_picture;
    std::string m_note;
    PixelSize m_pixelSize;
};

}  // namespace ui
