#pragma once

#include <systemd/sd-bus.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "automation/CallStatus.h"
#include "targets/mpris/BusConnection.h"

namespace mpris {

// One MPRIS player on the bus, reached by its unique name so that another
// process taking over the well-known name is never mistaken for it. Every
// call is bounded; once one timed out, calls fail at once until the player
// answers a ping again, and once it left the bus they fail for good.
class PlayerLink : public std::enable_shared_from_this<PlayerLink> {
public:
    static constexpr const char* kObjectPath = "/org/mpris/MediaPlayer2";
    static constexpr const char* kRootInterface = "org.mpris.MediaPlayer2";
    static constexpr const char* kPlayerInterface = "org.mpris.MediaPlayer2.Player";
    static constexpr const char* kPlaylistsInterface = "org.mpris.MediaPlayer2.Playlists";
    static constexpr const char* kTrackListInterface = "org.mpris.MediaPlayer2.TrackList";
    // Every player's bus name starts so; the rest is its own.
    static constexpr const char* kBusNamePrefix = "org.mpris.MediaPlayer2.";
    // The track id that says there is no track.
    static constexpr const char* kNoTrack = "/org/mpris/MediaPlayer2/TrackList/NoTrack";
    // The most playlists and queue entries taken from a player.
    static constexpr std::uint32_t kMaxPlaylists = 1000;
    // A title or artist is kept up to this many bytes, whatever was sent.
    static constexpr std::size_t kMaxTextBytes = 4096;

    struct TrackInfo {
        std::optional<std::string> title;
        std::optional<std::string> artist;  // the first of xesam:artist
        std::optional<std::string> id;      // mpris:trackid
        bool hasLength = false;             // mpris:length was told
        // The same entry of the player's, as far as the player tells.
        bool SameAs(const TrackInfo& other) const {
            return title == other.title && artist == other.artist && id == other.id;
        }
    };
    // What the transport buttons depend on.
    struct Flags {
        std::string status;  // PlaybackStatus
        bool canPlay = false;
        bool canPause = false;
        bool canGoNext = false;
        bool canGoPrevious = false;
    };
    struct PlaylistInfo {
        std::string path;
        std::string name;
    };

    // The player under that bus name, or null when it does not answer.
    static std::shared_ptr<PlayerLink> Join(std::shared_ptr<BusConnection> bus,
                                            const std::string& busName);
    ~PlayerLink();
    PlayerLink(const PlayerLink&) = delete;
    PlayerLink& operator=(const PlayerLink&) = delete;

    const std::string& BusName() const { return m_name; }
    const std::string& Identity() const { return m_identity; }
    bool HasPlaylists() const { return m_hasPlaylists; }
    bool HasTrackList() const { return m_hasTrackList; }
    bool IsGone() const { return m_gone; }
    BusConnection& Bus() const { return *m_bus; }

    // A method of the player interface without arguments (Play, Next, ...).
    automation::CallStatus Player(const char* member);
    automation::CallStatus Raise();
    automation::CallStatus Seek(std::int64_t offsetUs);
    automation::CallStatus ActivatePlaylist(const std::string& path);

    automation::CallStatus GetBool(const char* interface, const char* property, bool* value);
    automation::CallStatus GetDouble(const char* interface, const char* property, double* value);
    automation::CallStatus GetString(const char* interface, const char* property,
                                     std::string* value);
    automation::CallStatus SetBool(const char* interface, const char* property, bool value);
    automation::CallStatus SetDouble(const char* interface, const char* property, double value);
    // The current track, or none when the player has none.
    automation::CallStatus GetTrack(std::optional<TrackInfo>* track);
    automation::CallStatus GetPlaylists(std::vector<PlaylistInfo>* playlists);
    // The player interface's flags, in one call.
    automation::CallStatus GetFlags(Flags* flags);
    // The active playlist, or none.
    automation::CallStatus GetActivePlaylist(std::optional<PlaylistInfo>* playlist);
    // The queue's length: the track list, else the current track alone.
    automation::CallStatus GetQueueLength(std::int32_t* count);

    // What the player's own PropertiesChanged told of its player interface:
    // how many named PlaybackStatus, and the status last told; how many
    // told of a track as loaded (Metadata with its length, once the player
    // was seen to tell lengths in a signal or a reading; a Metadata only
    // named counts too).
    std::uint64_t StatusSignals() const { return m_statusSignals; }
    std::uint64_t TrackSignals() const { return m_trackSignals; }
    const std::string& SignalledStatus() const { return m_signalledStatus; }
    // Runs the event loop, so that the player's signals come in, until done
    // holds, the player left the bus, or timeoutMs passed; returns done().
    // From inside the bus's own handling nothing can come in: no wait then.
    bool Await(const std::function<bool()>& done, int timeoutMs);
    // Runs the event loop until a reading shows that the player went on
    // from `before` to a track it has loaded: read every kReadingEveryMs and
    // at once after each of its signals (some players, mpv among them,
    // answer a reading long before they signal). Bounded as Await is; from
    // inside the bus's own handling one reading only. Returns whether it
    // went on.
    bool AwaitTrack(const std::optional<TrackInfo>& before, std::uint64_t signalsBefore,
                    int timeoutMs);
    static constexpr int kReadingEveryMs = 2;
    // How long a transport call waits for the player to tell its new state.
    static constexpr int kSettleMs = 200;
    int SettleMs() const { return m_settleMs; }

    // Called on the one thread, once for each burst of signals that change
    // the player's playlists or queue.
    void OnChanged(std::function<void()> changed) { m_changed = std::move(changed); }

    // The side door: calls that waited the whole timeout, calls refused at
    // once because the player did not answer, signals handled.
    int TimedOutCalls() const { return m_timedOut; }
    int RefusedCalls() const { return m_refused; }
    long SignalsSeen() const { return m_signals; }
    // A test that checks what the settle waits for, not how fast a busy
    // machine's player is, waits longer.
    void SetSettleMs(int ms) { m_settleMs = ms; }

private:
    PlayerLink(std::shared_ptr<BusConnection> bus, std::string name, std::string owner);
    void Subscribe();
    void Introduce();

    using Append = std::function<int(sd_bus_message*)>;
    using Read = std::function<int(sd_bus_message*)>;
    automation::CallStatus Call(const char* interface, const char* member, const Append& append,
                                const Read& read);
    automation::CallStatus GetProperty(const char* interface, const char* property,
                                       const char* type, const Read& read);
    automation::CallStatus SetProperty(const char* interface, const char* property,
                                       const char* type, const Append& append);
    void Ping();
    void Changed();
    // The bus may hand a link signals that another link asked for.
    bool FromPlayer(sd_bus_message* message) const;

    static int OnPropertiesChanged(sd_bus_message* message, void* self, sd_bus_error*);
    static int OnQueueSignal(sd_bus_message* message, void* self, sd_bus_error*);
    static int OnOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*);
    static int OnPong(sd_bus_message* message, void* self, sd_bus_error*);
    static int OnInstalled(sd_bus_message* message, void* self, sd_bus_error*);

    std::shared_ptr<BusConnection> m_bus;
    std::string m_name;
    std::string m_owner;
    std::string m_identity;
    bool m_hasPlaylists = false;
    bool m_hasTrackList = false;
    bool m_hadTrack = false;
    bool m_gone = false;
    bool m_unresponsive = false;
    bool m_changePending = false;
    int m_timedOut = 0;
    int m_refused = 0;
    long m_signals = 0;
    int m_settleMs = kSettleMs;
    std::uint64_t m_statusSignals = 0;
    std::uint64_t m_trackSignals = 0;
    bool m_lengthsTold = false;
    std::string m_signalledStatus;
    std::function<void()> m_changed;
    std::vector<sd_bus_slot*> m_slots;
    sd_bus_slot* m_ping = nullptr;
};

}  // namespace mpris
