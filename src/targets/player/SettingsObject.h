/*
 * Declares the settings object of a player, which stores nothing itself and works on the shared
 * PlayerInstance.
 */
#pragma once

#include "targets/player/PlayerObject.h"

namespace player {

// Automatic start, rate and volume.
class SettingsObject : public PlayerObject {
public:
    explicit SettingsObject(std::shared_ptr<PlayerInstance> instance)
        : PlayerObject(ObjectType::Settings, std::move(instance)) {}

protected:
    automation::Variant Answer(MemberCall& call) override;
};

}  // namespace player
