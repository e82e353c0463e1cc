#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "automation/EventSource.h"
#include "mediaplayer/CWMPCdromCollection.h"
#include "mediaplayer/CWMPControls.h"
#include "mediaplayer/CWMPMedia.h"
#include "mediaplayer/CWMPObject.h"
#include "mediaplayer/CWMPPlaylist.h"
#include "mediaplayer/CWMPPlaylistCollection.h"
#include "mediaplayer/CWMPSettings.h"
#include "ui/Rect.h"
#include "ui/Window.h"

namespace automation {
class ObjectRegistry;
}

// The hosted player control: the one long-lived reference to the player,
// and its view inside the window that hosts it. While no control exists,
// every call returns at once with the empty result.
class CWMPPlayer4 : public CWMPObject {
public:
    static constexpr const char* kClassId = "{6BF52A52-394A-11D3-B153-00C04F79FAA6}";

    CWMPPlayer4() = default;
    ~CWMPPlayer4();
    CWMPPlayer4(const CWMPPlayer4&) = delete;
    CWMPPlayer4& operator=(const CWMPPlayer4&) = delete;

    // Creates the control and its view as child `id` of parent covering
    // rect. False, with no control, when the player is missing or refuses;
    // never throws.
    bool Create(const ui::Rect& rect, ui::Window& parent, int id,
                automation::ObjectRegistry& registry);
    // The view goes first, then the events, then the control.
    void Destroy();
    bool HasControl() const { return !IsNull(); }
    ui::Window* GetView() const { return m_pView.get(); }
    // Moves the view within its parent.
    void MoveWindow(const ui::Rect& rect);
    // Connects the sink to the control's events until Destroy; false with no control.
    bool AdviseEvents(automation::DispatchRef sink);

    CWMPControls GetControls() const;
    CWMPSettings GetSettings() const;
    // None when there is no current item.
    CWMPMedia GetCurrentMedia() const;
    CWMPPlaylistCollection GetPlaylistCollection() const;
    // 0 nothing defined yet, 3 playing; other values only tell a change.
    std::int32_t GetPlayState() const;
    CWMPPlaylist GetCurrentPlaylist() const;
    void SetCurrentPlaylist(const CWMPPlaylist& playlist) const;
    CWMPCdromCollection GetCdromCollection() const;
    void SetFullScreen(bool fullScreen) const;

private:
    std::unique_ptr<ui::Window> m_pView;
    automation::EventSource* m_pEvents = nullptr;
    std::optional<automation::EventSource::Cookie> m_cookie;
};
