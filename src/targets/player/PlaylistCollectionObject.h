/*
 * Declares the object that gives callers the library's playlists; it has no state beyond the
 * shared PlayerInstance.
 */
#pragma once

#include "targets/player/PlayerObject.h"

namespace player {

// The library's playlists.
class PlaylistCollectionObject : public PlayerObject {
public:
    explicit PlaylistCollectionObject(std::shared_ptr<PlayerInstance> instance)
        : PlayerObject(ObjectType::PlaylistCollection, std::move(instance)) {}

protected:
    automation::Variant Answer(MemberCall& call) override;
};

}  // namespace player
