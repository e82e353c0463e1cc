/*
 * Pairs a playlist with an index, so the object stays on the same entry whatever plays later.
 */
#pragma once

#include "targets/player/PlayerObject.h"

namespace player {

// One item of a playlist: the current media.
class MediaObject : public PlayerObject {
public:
    MediaObject(std::shared_ptr<PlayerInstance> instance,
                std::shared_ptr<const media::Playlist> playlist, std::size_t index);

protected:
    automation::Variant Answer(MemberCall& call) override;

private:
    // Needs a non-null playlist and m_index below tracks.size(); neither is checked.
    const media::Track& GetTrack() const { return m_playlist->tracks[m_index]; }

    // Shared ownership keeps the tracks alive as long as this object.
    std::shared_ptr<const media::Playlist> m_playlist;
    std::size_t m_index;
};

}  // namespace player
