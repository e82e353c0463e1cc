#pragma once

#include "targets/player/PlayerObject.h"

namespace player {

// A playlist of the library or of a disc. It keeps what it was made from,
// so making it current plays what the caller saw.
class PlaylistObject : public PlayerObject {
public:
    PlaylistObject(std::shared_ptr<PlayerInstance> instance,
                   std::shared_ptr<const media::Playlist> playlist);

    const std::shared_ptr<const media::Playlist>& Content() const { return m_playlist; }

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    std::shared_ptr<const media::Playlist> m_playlist;
};

}  // namespace player
