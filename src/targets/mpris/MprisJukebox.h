#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/CallStatus.h"
#include "automation/ConnectionPoint.h"
#include "targets/mpris/PlayerLink.h"
#include "targets/mpris/Winder.h"

namespace mpris {

// The jukebox that one MPRIS player stands for: one source, named after the
// player, whose playlists are the player's own (Playlists interface) or one
// "Now Playing" for its queue; the database-changed event; winding. What
// every adapter object shares.
class MprisJukebox {
public:
    static constexpr std::int32_t kSourceId = 1;
    static constexpr std::int32_t kNowPlayingId = 1;
    static constexpr const char* kNowPlaying = "Now Playing";

    // A playlist as the adapter names it; the path is empty for "Now Playing".
    struct Playlist {
        std::int32_t id = 0;
        std::string path;
        std::string name;
    };

    explicit MprisJukebox(std::shared_ptr<PlayerLink> player);
    ~MprisJukebox();
    MprisJukebox(const MprisJukebox&) = delete;
    MprisJukebox& operator=(const MprisJukebox&) = delete;

    PlayerLink& Player() const { return *m_player; }
    automation::ConnectionPoint& Events() { return m_events; }
    Winder& Wind() { return m_winder; }

    // The playlists in the player's order.
    automation::CallStatus Playlists(std::vector<Playlist>* playlists);
    // The active one: "Now Playing" for a player without playlists of its own.
    automation::CallStatus ActivePlaylist(std::optional<Playlist>* playlist);
    // 0 stopped or paused, 1 playing, 2 fast forwarding, 3 rewinding.
    automation::CallStatus PlayerState(std::int32_t* state);

    // Lets the player go (it keeps running); the adapter's objects fail
    // from then on.
    void LetGo();
    bool IsLetGo() const { return m_letGo; }

private:
    // The same id for the same playlist path for the adapter's whole life.
    std::int32_t IdOf(const std::string& path);

    std::shared_ptr<PlayerLink> m_player;
    automation::ConnectionPoint m_events;
    Winder m_winder;
    std::map<std::string, std::int32_t> m_ids;
    std::int32_t m_nextId = kNowPlayingId + 1;
    bool m_letGo = false;
};

}  // namespace mpris
