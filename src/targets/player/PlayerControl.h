#pragma once

#include "automation/HostedControl.h"
#include "targets/player/PlayerObject.h"

namespace player {

// The media player control: what the class id creates. A window of ours
// hosts its view and hears its events.
class PlayerControl : public PlayerObject, public automation::HostedControl {
public:
    explicit PlayerControl(std::shared_ptr<PlayerInstance> instance)
        : PlayerObject(ObjectType::Player, std::move(instance)) {}

    std::unique_ptr<ui::Window> CreateView(ui::Window& parent, int id,
                                           const ui::Rect& rect) override;
    automation::EventSource& Events() override { return Instance()->Events(); }
    // Keeps that for as long as the control lives, and no longer.
    void Keep(std::shared_ptr<void> companion) { m_companion = std::move(companion); }

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    std::shared_ptr<void> m_companion;
};

}  // namespace player
