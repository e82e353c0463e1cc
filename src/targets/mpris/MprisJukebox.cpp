/*
 * Holds what the adapter's objects share: the player link, the event sinks, the winder and the
 * playlist ids. A change reported by the link is fired to the sinks as a database-changed event
 * until the player is let go. Playlists come from the player, or from one made-up entry when it
 * has none of its own.
 */
#include "targets/mpris/MprisJukebox.h"

#include "itunes/ITunesIds.h"

namespace mpris {

using automation::CallStatus;

// The winder keeps working on *m_player, so m_player must stay declared before m_winder.
MprisJukebox::MprisJukebox(std::shared_ptr<PlayerLink> player)
    : m_player(std::move(player)), m_winder(*m_player) {
    m_player->OnChanged([this] {
        if (m_letGo) {
            return;
        }
        // Both event arguments stay default-constructed: sinks learn that something changed, not
        // what.
        const automation::Variant args[2];
        try {
            m_events.Fire(itunes::kOnDatabaseChangedEvent, args);
        } catch (const std::exception&) {
            // A sink that refuses the event does not stop the bus.
        }
    });
}

// The callback holds a bare this, and the link is shared and may live longer, so the callback has
// to be taken back here.
MprisJukebox::~MprisJukebox() {
    m_player->OnChanged({});
}

// Numbering starts at 2, as 1 belongs to "Now Playing". A first path gets 2, a second 3, and the
// first one asked again still gets 2, because try_emplace leaves an existing entry alone.
std::int32_t MprisJukebox::IdOf(const std::string& path) {
    const auto [it, added] = m_ids.try_emplace(path, m_nextId);
    if (added) {
        ++m_nextId;
    }
    return it->second;
}

CallStatus MprisJukebox::Playlists(std::vector<Playlist>* playlists) {
    if (!m_player->HasPlaylists()) {
        *playlists = {Playlist{kNowPlayingId, {}, kNowPlaying}};
        return CallStatus::Ok();
    }
    std::vector<PlayerLink::PlaylistInfo> found;
    CallStatus status = m_player->GetPlaylists(&found);
    if (status.Succeeded()) {
        playlists->clear();
        for (auto& info : found) {
            playlists->push_back(Playlist{IdOf(info.path), info.path, std::move(info.name)});
        }
    }
    return status;
}

CallStatus MprisJukebox::ActivePlaylist(std::optional<Playlist>* playlist) {
    if (!m_player->HasPlaylists()) {
        *playlist = Playlist{kNowPlayingId, {}, kNowPlaying};
        return CallStatus::Ok();
    }
    std::optional<PlayerLink::PlaylistInfo> active;
    CallStatus status = m_player->GetActivePlaylist(&active);
    // Success with an empty optional means the player has playlists but none is active.
    if (status.Succeeded()) {
        playlist->reset();
        if (active) {
            *playlist = Playlist{IdOf(active->path), active->path, active->name};
        }
    }
    return status;
}

CallStatus MprisJukebox::PlayerState(std::int32_t* state) {
    switch (m_winder.Winding()) {
        case Winder::Direction::Forward:
            *state = itunes::kPlayerFastForward;
            return CallStatus::Ok();
        case Winder::Direction::Reverse:
            *state = itunes::kPlayerRewind;
            return CallStatus::Ok();
        case Winder::Direction::None:
            break;
    }
    std::string status;
    CallStatus result =
        m_player->GetString(PlayerLink::kPlayerInterface, "PlaybackStatus", &status);
    // Only "Playing" counts as playing, so "Paused" and any unknown status read as stopped.
    if (result.Succeeded()) {
        *state = status == "Playing" ? itunes::kPlayerPlaying : itunes::kPlayerStopped;
    }
    return result;
}

void MprisJukebox::LetGo() {
    // Winding is ended only while the player is there to be called, and only the first time.
    if (!m_letGo && !m_player->IsGone()) {
        m_winder.End();
    }
    m_letGo = true;
}

}  // namespace mpris
