/*
 * Builds a hidden frame, puts the player control into it and connects the control's events to the
 * page. Later size messages stretch the control over the client area, and a close message only
 * hides the frame. The player is held by plain pointer and not owned, so it must outlive this
 * window.
 */
#include "mediaplayer/CWinPlayer.h"

#include "mediaplayer/CWinPlayerEvents.h"
#include "resources/ResourceIds.h"
#include "ui/MessageMap.h"

namespace {

using Entry = ui::MessageEntry<CWinPlayer>;
constexpr Entry kMessageMap[] = {
    Entry::OnMessage(ui::WM_SIZE, &CWinPlayer::OnSize),
    Entry::OnMessage(ui::WM_CLOSE, &CWinPlayer::OnClose),
};

}  // namespace

CWinPlayer::CWinPlayer() = default;

CWinPlayer::~CWinPlayer() {
    // Done in this body, while messages sent during destruction can still reach this class's
    // handlers.
    DestroyWindow();
}

bool CWinPlayer::Create(ui::Window& page, CWMPPlayer4& player,
                        automation::ObjectRegistry& registry) {
    m_pPlayer = &player;
    // An existing frame is reused. Without a desktop none is made, and the next test returns
    // false.
    if (!Exists() && page.GetDesktop() != nullptr) {
        ui::FrameWindow::Create(*page.GetDesktop(), kTitle, resources::IDR_MAINFRAME,
                                kOverlappedWindow);
    }
    if (!Exists()) {
        return false;
    }
    ShowWindow(ui::SW_HIDE);
    if (!player.Create(GetClientRect(), *this, kPlayerId, registry)) {
        return false;
    }
    player.AdviseEvents(std::make_shared<CWinPlayerEvents>(page.GetHandle()));
    // The page makes playlists current without wanting them to play. A
    // player that refuses the setting is still a player.
    try {
        player.GetSettings().SetAutoStart(false);
    } catch (const automation::AutomationError&) {
    }
    return true;
}

bool CWinPlayer::OnMessage(const ui::Message& message, ui::LRESULT& result) {
    return ui::DispatchMessageMap<CWinPlayer>(kMessageMap, *this, message, result) ||
           ui::FrameWindow::OnMessage(message, result);
}

ui::LRESULT CWinPlayer::OnSize(ui::WPARAM, ui::LPARAM) {
    // Null until Create has been called.
    if (m_pPlayer != nullptr) {
        m_pPlayer->MoveWindow(GetClientRect());
    }
    return 0;
}

ui::LRESULT CWinPlayer::OnClose(ui::WPARAM, ui::LPARAM) {
    // Only hidden: the window and the control stay for the next arrival.
    ShowWindow(ui::SW_HIDE);
    // Counts as handled, so the base frame does not process the close.
    return 0;
}
