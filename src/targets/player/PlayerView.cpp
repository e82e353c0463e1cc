/*
 * Keeps a now-playing pane in step with its player, pulling playback and library notes on a
 * half-second timer and whenever Refresh is called. The player is held weakly, so a refresh after
 * it is gone checks the layout and leaves the last content standing.
 */
#include "targets/player/PlayerView.h"

#include "targets/player/PlayerInstance.h"

namespace player {

PlayerView::~PlayerView() {
    KillTimer(kRefreshTimer);
    DestroyWindow();
}

void PlayerView::Create(ui::Window& parent, int id, const ui::Rect& rect) {
    const resources::ControlTemplate control{
        id, resources::ControlKind::Static, "", rect.left, rect.top, rect.Width(), rect.Height(),
        0};
    Control::Create(parent, control);
    m_now.Create(*this, kFirstChildId);
    // The child pane has to exist before it can be laid out, and the first refresh fills it
    // without waiting for the timer.
    LayoutIfMoved();
    SetTimer(kRefreshTimer, kRefreshMs);
    Refresh();
}

void PlayerView::LayoutIfMoved() {
    const ui::Rect rect = GetWindowRect();
    if (rect == m_laidOut) {
        return;
    }
    m_laidOut = rect;
    m_now.Layout(GetClientRect());
}

void PlayerView::Refresh() {
    LayoutIfMoved();
    if (std::shared_ptr<PlayerInstance> instance = m_instance.lock()) {
        m_now.Show(instance->GetPlayback(), instance->GetLibrary().Notes());
    }
}

bool PlayerView::OnMessage(const ui::Message& message, ui::LRESULT& result) {
    if (message.message == ui::WM_TIMER && message.wParam == kRefreshTimer) {
        Refresh();
        result = 0;
        return true;
    }
    if (message.message == ui::WM_SIZE) {
        LayoutIfMoved();
        result = 0;
        return true;
    }
    return Static::OnMessage(message, result);
}

}  // namespace player
