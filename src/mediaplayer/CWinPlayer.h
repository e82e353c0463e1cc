#pragma once

#include "automation/FullScreenWindow.h"
#include "mediaplayer/CWMPPlayer4.h"
#include "ui/FrameWindow.h"

namespace automation {
class ObjectRegistry;
}

// The player window: a top-level frame that hosts the player control as its
// child 1014, filling the client area; the close box only hides it, and the
// player's playlist and disc events become a message to the page.
class CWinPlayer : public ui::FrameWindow, public automation::FullScreenWindow {
public:
    static constexpr int kPlayerId = 1014;
    static constexpr const char* kTitle = "Deskwand - WMP";

    CWinPlayer();
    ~CWinPlayer() override;

    // Makes the window, hidden, and the control in it. False when the
    // control could not be made: the window then stays hidden and empty.
    bool Create(ui::Window& page, CWMPPlayer4& player, automation::ObjectRegistry& registry);

    void SetFullScreen(bool fullScreen) override { ui::FrameWindow::SetFullScreen(fullScreen); }
    bool IsFullScreen() const override { return ui::FrameWindow::IsFullScreen(); }

    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override;
    ui::LRESULT OnSize(ui::WPARAM wParam, ui::LPARAM lParam);
    ui::LRESULT OnClose(ui::WPARAM wParam, ui::LPARAM lParam);

private:
    CWMPPlayer4* m_pPlayer = nullptr;
};
