#pragma once

#include <memory>
#include <string>

#include "targets/media/Playback.h"
#include "ui/Static.h"

namespace player {

class PlayerInstance;

// The player's view inside the window that hosts it: the current item, its
// playlist, its position and length as a bar, the state, and what could not
// be played. A text control, so the host draws it like any other.
class PlayerView : public ui::Static {
public:
    static constexpr std::uintptr_t kRefreshTimer = 1;
    static constexpr unsigned kRefreshMs = 500;
    static constexpr int kBarCells = 24;

    explicit PlayerView(std::weak_ptr<PlayerInstance> instance) : m_instance(std::move(instance)) {}
    ~PlayerView() override;

    void Create(ui::Window& parent, int id, const ui::Rect& rect);
    void Refresh();

    // What the view shows for this playback, and what the library left out.
    static std::string Describe(const media::Playback& playback,
                                const std::string& libraryProblem = {});

    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override;

private:
    std::weak_ptr<PlayerInstance> m_instance;
};

}  // namespace player
