#pragma once

#include <memory>
#include <string>

#include "targets/media/NowPlaying.h"
#include "targets/media/Playback.h"
#include "ui/Static.h"

namespace player {

class PlayerInstance;

// The player's view inside the window that hosts it: what plays, with its
// cover, place in the playlist, progress and state, and what could not be
// played. A pane of the window layer's controls, so the host draws it and
// tests read it like any other.
class PlayerView : public ui::Static {
public:
    static constexpr std::uintptr_t kRefreshTimer = 1;
    static constexpr unsigned kRefreshMs = 500;
    static constexpr int kFirstChildId = 1;

    explicit PlayerView(std::weak_ptr<PlayerInstance> instance) : m_instance(std::move(instance)) {}
    ~PlayerView() override;

    void Create(ui::Window& parent, int id, const ui::Rect& rect);
    void Refresh();

    const media::NowPlaying& Now() const { return m_now; }
    // Every text the view shows, a line each.
    std::string Text() const { return m_now.Text(); }

    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override;

private:
    void LayoutIfMoved();

    std::weak_ptr<PlayerInstance> m_instance;
    media::NowPlaying m_now;
    ui::Rect m_laidOut;
};

}  // namespace player
