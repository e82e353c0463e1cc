#pragma once

#include <cstdint>
#include <string>

#include "ui/Window.h"

namespace ui {

// A top-level frame window: caption, icon, sizing border, close box, full
// screen. Its rect is its client area in pixels, and so are the rects of its
// children; the window system chooses where it goes.
class FrameWindow : public Window {
public:
    // Caption, system menu, sizing border, minimise and maximise boxes.
    static constexpr std::uint32_t kOverlappedWindow = 0xCF0000;
    // The client size before the window system has said otherwise.
    static constexpr Rect kDefaultRect{0, 0, 480, 360};

    ~FrameWindow() override;

    WindowKind Kind() const override { return WindowKind::Frame; }

    // Makes the window exist, hidden, with that title and icon resource.
    void Create(Desktop& desktop, const std::string& title, int iconId,
                std::uint32_t style = kOverlappedWindow);
    using Window::DestroyWindow;

    int IconId() const { return m_iconId; }
    void SetIcon(int iconId);

    bool IsFullScreen() const { return m_fullScreen; }
    void SetFullScreen(bool fullScreen);

    // The user resized the window: the model follows without echo and the
    // window gets WM_SIZE with the new client size.
    void SizeFromHost(int width, int height);
    // The user chose the close box: the window gets WM_CLOSE.
    void CloseFromHost();

    // WM_CLOSE destroys the window unless a derived map handles it.
    bool OnMessage(const Message& message, LRESULT& result) override;

private:
    int m_iconId = 0;
    bool m_fullScreen = false;
};

}  // namespace ui
