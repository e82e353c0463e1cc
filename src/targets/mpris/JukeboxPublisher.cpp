/*
 * Publishes the built-in jukebox on the bus as an MPRIS player with playlists. The base class
 * serves the player; this class supplies its state and carries out its commands through the
 * jukebox's automation interface. Changes come in two ways: the running player's subscription asks
 * for a refresh, and the database-changed event marks the playlists stale and defers one.
 * Refreshed then compares the cached playlists and active path with the jukebox and names the
 * properties that changed. Bus requests for playlists are answered from that cache.
 */
#include "targets/mpris/JukeboxPublisher.h"

#include <algorithm>

#include "automation/IConnectionPointContainer.h"
#include "itunes/ITunesIds.h"
#include "targets/mpris/EventRelay.h"
#include "targets/mpris/MessageRef.h"
#include "targets/mpris/PlayerLink.h"

namespace mpris {

using automation::CallStatus;

namespace {

constexpr const char* kPlaylistPath = "/org/deskwand/jukebox/playlist/";
constexpr const char* kTrackPath = "/org/deskwand/jukebox/track/";

JukeboxPublisher& Self(void* self) {
    return *static_cast<JukeboxPublisher*>(self);
}

// Builds a playlist's object path from its source and playlist ids: source 1 and playlist 42 end
// in "1_42". The underscore is used because a D-Bus path element allows only letters, digits and
// underscores. Without ids there is no path.
std::optional<std::string> PathOf(itunes::IITPlaylist& playlist) {
    std::int32_t sourceId = 0;
    std::int32_t playlistId = 0;
    std::int32_t trackId = 0;
    std::int32_t databaseId = 0;
    if (!playlist.GetITObjectIDs(&sourceId, &playlistId, &trackId, &databaseId).Succeeded()) {
        return std::nullopt;
    }
    return kPlaylistPath + std::to_string(sourceId) + "_" + std::to_string(playlistId);
}

}  // namespace

JukeboxPublisher::JukeboxPublisher(std::shared_ptr<BusConnection> bus,
                                   std::shared_ptr<itunes::IiTunes> jukebox,
                                   const std::shared_ptr<jukebox::Jukebox>& running)
    : PublishedPlayer(std::move(bus), kBusName, kTrackPath),
      m_jukebox(std::move(jukebox)),
      m_running(running) {
    // Static because sd-bus keeps a pointer to the table for as long as the interface is served.
    static const sd_bus_vtable playlists[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("ActivatePlaylist", "o", "", &JukeboxPublisher::ActivatePlaylist, kMethod),
        SD_BUS_METHOD("GetPlaylists", "uusb", "a(oss)", &JukeboxPublisher::GetPlaylists, kMethod),
        SD_BUS_PROPERTY("PlaylistCount", "u", &JukeboxPublisher::GetProperty, 0, kChanges),
        SD_BUS_PROPERTY("Orderings", "as", &JukeboxPublisher::GetProperty, 0, 0),
        SD_BUS_PROPERTY("ActivePlaylist", "(b(oss))", &JukeboxPublisher::GetProperty, 0, kChanges),
        SD_BUS_SIGNAL("PlaylistChanged", "(oss)", 0),
        SD_BUS_VTABLE_END,
    };
    // The cache is filled before serving, so that the first request finds the playlists and the
    // first refresh has something to compare with.
    ReadPlaylists();
    m_activePath = ReadActivePath();
    Serve({{PlayerLink::kPlaylistsInterface, playlists}});
    if (!IsServing()) {
        return;
    }
    if (running) {
        // The callback holds a raw this, so the destructor has to unsubscribe it.
        m_subscription = running->Player().Subscribe([this] { RefreshSoon(); });
    }
    // Playlists change with the jukebox's database-changed event.
    if (const auto container =
            std::dynamic_pointer_cast<automation::IConnectionPointContainer>(m_jukebox)) {
        std::shared_ptr<automation::IConnectionPoint> point;
        if (container->FindConnectionPoint(itunes::kEventsInterfaceId, &point).Succeeded() &&
            point) {
            // The bus's queue of deferred tasks can outlive the publisher; the weak pointer lets a
            // late task find that out.
            const std::weak_ptr<int> alive = m_alive;
            const auto sink = std::make_shared<EventRelay>([this, alive] {
                m_playlistsStale = true;
                // Not inside the jukebox's own event: at the next turn.
                Bus().Defer([this, alive] {
                    if (alive.lock()) {
                        Refresh();
                    }
                });
            });
            // The point is kept only when the advise succeeded, so a set m_events means that
            // m_cookie is valid.
            if (point->Advise(sink, &m_cookie).Succeeded()) {
                m_events = std::move(point);
            }
        }
    }
}

JukeboxPublisher::~JukeboxPublisher() {
    // The running jukebox is held weakly: if it is already gone, its subscriptions went with it.
    // The sources of change are cut before the player is withdrawn from the bus.
    if (const auto running = m_running.lock(); running && m_subscription != 0) {
        running->Player().Unsubscribe(m_subscription);
    }
    Unadvise();
    Withdraw();
}

void JukeboxPublisher::Unadvise() {
    if (m_events) {
        m_events->Unadvise(m_cookie);
        m_events.reset();
    }
}

// Gathers a fresh state and hands it over only when complete, so on failure the caller's state is
// untouched. A failing player state is taken as the end of the jukebox, and the event sink is then
// withdrawn. The other getters may fail quietly, leaving their defaults.
bool JukeboxPublisher::ReadState(State* state) {
    std::int32_t playerState = 0;
    if (!m_jukebox->get_PlayerState(&playerState).Succeeded()) {
        Unadvise();
        return false;  // the jukebox has quit
    }
    State read;
    std::shared_ptr<itunes::IITTrack> track;
    m_jukebox->get_CurrentTrack(&track);
    if (track) {
        track->get_Name(&read.title);
        track->get_Artist(&read.artist);
    }
    // A stopped jukebox that still has a current track is told as "Paused", since it can go on
    // from there; only without a track is it "Stopped".
    read.status = playerState != itunes::kPlayerStopped ? "Playing" : track ? "Paused" : "Stopped";
    m_jukebox->get_SoundVolume(&read.volume);
    short previous = itunes::kFalse;
    std::int32_t playPause = 0;
    short next = itunes::kFalse;
    m_jukebox->GetPlayerButtonsState(&previous, &playPause, &next);
    read.canPlay = playPause != 0;
    read.canPause = read.canPlay;
    read.canGoPrevious = previous == itunes::kTrue;
    read.canGoNext = next == itunes::kTrue;
    *state = std::move(read);
    return true;
}

// The active playlist is the one selected in the browser window, whether or not it is playing.
// Without a window or a selection there is none.
std::optional<std::string> JukeboxPublisher::ReadActivePath() {
    std::shared_ptr<itunes::IITBrowserWindow> browser;
    m_jukebox->get_BrowserWindow(&browser);
    std::shared_ptr<itunes::IITPlaylist> shown;
    if (browser) {
        browser->get_SelectedPlaylist(&shown);
    }
    return shown ? PathOf(*shown) : std::nullopt;
}

// Rebuilds the cache from all sources, which invalidates pointers that FindPlaylist gave out
// earlier. Collections count from 1, and a getter that gives no object leaves its count at 0, so
// that part is passed over.
void JukeboxPublisher::ReadPlaylists() {
    m_playlistsStale = false;
    m_playlists.clear();
    std::shared_ptr<itunes::IITSourceCollection> sources;
    m_jukebox->get_Sources(&sources);
    std::int32_t sourceCount = 0;
    if (sources) {
        sources->get_Count(&sourceCount);
    }
    for (std::int32_t i = 1; i <= sourceCount; ++i) {
        std::shared_ptr<itunes::IITSource> source;
        sources->get_Item(i, &source);
        std::shared_ptr<itunes::IITPlaylistCollection> collection;
        if (source) {
            source->get_Playlists(&collection);
        }
        std::int32_t count = 0;
        if (collection) {
            collection->get_Count(&count);
        }
        // The limit holds for all sources together, not for each: once it is reached, the later
        // sources add nothing. A playlist without a name or path is left out and does not use up a
        // place.
        for (std::int32_t j = 1; j <= count && m_playlists.size() < PlayerLink::kMaxPlaylists;
             ++j) {
            std::shared_ptr<itunes::IITPlaylist> playlist;
            collection->get_Item(j, &playlist);
            std::optional<std::string> name;
            if (!playlist || !playlist->get_Name(&name).Succeeded() || !name) {
                continue;
            }
            if (std::optional<std::string> path = PathOf(*playlist)) {
                m_playlists.push_back({std::move(*path), *name, playlist});
            }
        }
    }
}

const JukeboxPublisher::Playlist* JukeboxPublisher::FindPlaylist(const std::string& path) const {
    const auto it = std::find_if(m_playlists.begin(), m_playlists.end(),
                                 [&](const Playlist& p) { return p.path == path; });
    return it != m_playlists.end() ? &*it : nullptr;
}

// When the playlists are stale they are read again before the active path, so that both describe
// the same moment.
void JukeboxPublisher::Refreshed() {
    const std::size_t oldCount = m_playlists.size();
    const bool playlistsChanged = m_playlistsStale;
    if (playlistsChanged) {
        ReadPlaylists();
    }
    std::optional<std::string> active = ReadActivePath();
    std::vector<const char*> lists;
    if (playlistsChanged && m_playlists.size() != oldCount) {
        lists.push_back("PlaylistCount");
    }
    // After a reread the active playlist is told even if its path is the same, because its name
    // may have changed. Renaming one of three playlists thus lists ActivePlaylist but not
    // PlaylistCount.
    if (active != m_activePath || playlistsChanged) {
        lists.push_back("ActivePlaylist");
    }
    // GetProperty answers from m_activePath, so the new value is in place before the change is
    // told.
    m_activePath = std::move(active);
    Emit(PlayerLink::kPlaylistsInterface, lists);
}

// ---- what the bus asks ------------------------------------------------------

CallStatus JukeboxPublisher::Transport(Command command) {
    itunes::IiTunes& jukebox = *m_jukebox;
    const bool playing = Current().status == "Playing";
    switch (command) {
        case Command::Next:
            return jukebox.NextTrack();
        case Command::Previous:
            return jukebox.PreviousTrack();
        case Command::Stop:
            return jukebox.Stop();
        // PlayPause pauses only while playing; otherwise it leaves the switch and takes the same
        // way as Play. There Resume comes first and its status is dropped, so that Play's status
        // is the answer.
        case Command::PlayPause:
            if (playing) {
                return jukebox.Pause();
            }
            break;
        case Command::Pause:
            return jukebox.Pause();
        case Command::Play:
            break;
    }
    jukebox.Resume();
    return jukebox.Play();
}

CallStatus JukeboxPublisher::SetVolume(std::int32_t volume) {
    return m_jukebox->put_SoundVolume(volume);
}

// Brings the window back from its minimized state. The first call that fails gives the status
// returned.
CallStatus JukeboxPublisher::Raise() {
    std::shared_ptr<itunes::IITBrowserWindow> browser;
    CallStatus status = m_jukebox->get_BrowserWindow(&browser);
    if (status.Succeeded() && browser) {
        status = browser->put_Minimized(itunes::kFalse);
    }
    return status;
}

CallStatus JukeboxPublisher::SetFullscreen(bool fullscreen) {
    std::shared_ptr<itunes::IITBrowserWindow> browser;
    CallStatus status = m_jukebox->get_BrowserWindow(&browser);
    if (status.Succeeded() && browser) {
        status = browser->put_Maximized(fullscreen ? itunes::kTrue : itunes::kFalse);
    }
    // A refused change leaves m_fullscreen as it was, so the flag does not run ahead of the
    // window.
    if (status.Succeeded()) {
        m_fullscreen = fullscreen;
    }
    return status;
}

int JukeboxPublisher::ActivatePlaylist(sd_bus_message* m, void* self, sd_bus_error* error) {
    JukeboxPublisher& publisher = Self(self);
    const char* path = nullptr;
    const int r = sd_bus_message_read(m, "o", &path);
    if (r < 0) {
        return r;
    }
    const Playlist* playlist = publisher.FindPlaylist(path);
    if (playlist == nullptr) {
        return sd_bus_error_set(error, SD_BUS_ERROR_INVALID_ARGS, "No playlist has that path.");
    }
    std::shared_ptr<itunes::IITBrowserWindow> browser;
    CallStatus status = publisher.m_jukebox->get_BrowserWindow(&browser);
    if (status.Succeeded() && browser) {
        // The variant holds its own reference to the playlist object. The cached entry is not used
        // after this, because the refresh below may rebuild the list it points into.
        const automation::Variant shown{automation::DispatchRef(playlist->object)};
        status = browser->put_SelectedPlaylist(&shown);
    }
    publisher.Refresh();
    return Reply(m, error, status);
}

int JukeboxPublisher::GetPlaylists(sd_bus_message* m, void* self, sd_bus_error*) {
    JukeboxPublisher& publisher = Self(self);
    std::uint32_t index = 0;
    std::uint32_t max = 0;
    const char* order = nullptr;
    int reverse = 0;
    int r = sd_bus_message_read(m, "uusb", &index, &max, &order, &reverse);
    if (r < 0) {
        return r;
    }
    // Pointers suffice, as nothing here rebuilds the cache. The jukebox's own order is the only
    // one offered, so the order argument is read but selects nothing; reversing comes before the
    // range is cut out.
    std::vector<const Playlist*> chosen;
    for (const Playlist& playlist : publisher.m_playlists) {
        chosen.push_back(&playlist);
    }
    if (reverse != 0) {
        std::reverse(chosen.begin(), chosen.end());
    }
    MessageRef reply;
    r = sd_bus_message_new_method_return(m, &reply.m);
    if (r >= 0) {
        r = sd_bus_message_open_container(reply.m, 'a', "(oss)");
    }
    // With index 2 and max 3, entries 2, 3 and 4 are sent; an index past the end gives an empty
    // array. The test subtracts instead of adding index and max, whose 32-bit sum could wrap
    // around. The last string is the icon, left empty.
    for (std::size_t i = index; r >= 0 && i < chosen.size() && i - index < max; ++i) {
        r = sd_bus_message_append(reply.m, "(oss)", chosen[i]->path.c_str(),
                                  chosen[i]->name.c_str(), "");
    }
    if (r >= 0) {
        r = sd_bus_message_close_container(reply.m);
    }
    if (r >= 0) {
        r = sd_bus_send(nullptr, reply.m, nullptr);
    }
    return r;
}

int JukeboxPublisher::GetProperty(sd_bus*, const char*, const char*, const char* property,
                                  sd_bus_message* reply, void* self, sd_bus_error*) {
    JukeboxPublisher& publisher = Self(self);
    // One getter serves the three properties and tells them apart by name; what is neither of the
    // first two is ActivePlaylist.
    publisher.RefreshForRequest();
    const std::string name = property;
    if (name == "Orderings") {
        return sd_bus_message_append(reply, "as", 1, "User");
    }
    if (name == "PlaylistCount") {
        return sd_bus_message_append(reply, "u",
                                     static_cast<std::uint32_t>(publisher.m_playlists.size()));
    }
    // The selected playlist can be absent from the cache, for example beyond the limit, and then
    // counts as none. The flag is false in that case, and the path is "/" because D-Bus allows no
    // empty object path.
    const Playlist* active =
        publisher.m_activePath ? publisher.FindPlaylist(*publisher.m_activePath) : nullptr;
    if (active == nullptr) {
        return sd_bus_message_append(reply, "(b(oss))", 0, "/", "", "");
    }
    return sd_bus_message_append(reply, "(b(oss))", 1, active->path.c_str(), active->name.c_str(),
                                 "");
}

}  // namespace mpris
