#pragma once

#include <string>

#include "targets/player/PlayerObject.h"

namespace player {

// The transport: play, stop, pause, scanning, next and previous, and
// whether each can be used now.
class ControlsObject : public PlayerObject {
public:
    explicit ControlsObject(std::shared_ptr<PlayerInstance> instance)
        : PlayerObject(ObjectType::Controls, std::move(instance)) {}

    // From the play state and the position in the playlist; false for a
    // name that is no operation.
    static bool IsAvailable(const media::Playback& playback, const std::string& operation);

protected:
    automation::Variant Answer(MemberCall& call) override;
};

}  // namespace player
