#pragma once

#include <vector>

#include "targets/player/PlayerObject.h"

namespace player {

// Playlists as the collection hands them out: a fixed array of them.
class PlaylistArrayObject : public PlayerObject {
public:
    PlaylistArrayObject(std::shared_ptr<PlayerInstance> instance,
                        std::vector<std::shared_ptr<const media::Playlist>> playlists);

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    std::vector<std::shared_ptr<const media::Playlist>> m_playlists;
};

}  // namespace player
