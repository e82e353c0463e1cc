/*
 * Keeps a frame window's title, icon, full-screen flag and size in step with the host. Changes
 * made by the program go out through Notify, while a resize from the host is stored quietly and
 * then sent as a message, so it does not echo back.
 */
#include "ui/FrameWindow.h"

namespace ui {

FrameWindow::~FrameWindow() {
    // While this body runs the object is still a FrameWindow, so virtual calls made during
    // destruction reach its own overrides.
    DestroyWindow();
}

void FrameWindow::Create(Desktop& desktop, const std::string& title, int iconId,
                         std::uint32_t style) {
    if (Exists()) {
        return;
    }
    SetTextQuietly(title);
    m_iconId = iconId;
    m_fullScreen = false;
    CreateWindow(desktop, nullptr, 0, kDefaultRect, style, false, true);
}

void FrameWindow::SetIcon(int iconId) {
    if (iconId == m_iconId) {
        return;
    }
    m_iconId = iconId;
    Notify(Change::Icon);
}

void FrameWindow::SetFullScreen(bool fullScreen) {
    if (fullScreen == m_fullScreen) {
        return;
    }
    m_fullScreen = fullScreen;
    Notify(Change::FullScreen);
}

void FrameWindow::SizeFromHost(int width, int height) {
    if (!Exists()) {
        return;
    }
    const Rect rect = GetWindowRect();
    // The position is kept: a window at (10, 20) sized to 300 by 200 ends at (310, 220).
    SetRectQuietly({rect.left, rect.top, rect.left + width, rect.top + height});
    SendMessage(WM_SIZE, 0, MakeLParam(width, height));
}

void FrameWindow::CloseFromHost() {
    if (Exists()) {
        SendMessage(WM_CLOSE);
    }
}

bool FrameWindow::OnMessage(const Message& message, LRESULT& result) {
    if (message.message == WM_CLOSE) {
        DestroyWindow();
        result = 0;
        return true;
    }
    return Window::OnMessage(message, result);
}

}  // namespace ui
