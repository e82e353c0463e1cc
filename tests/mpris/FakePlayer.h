#pragma once

#include <systemd/sd-bus.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// An MPRIS player of the tests' own, on a thread and a connection of its
// own, for what no player at hand shows: a track list and its replacement,
// the rates a player allows, playlists of any name, and a flood of
// PropertiesChanged signals (a new Metadata and Volume each) at the rate
// asked for, or a burst of them ahead of each transport call's reply, as a
// connection that fell behind a flood finds them); a player that refuses
// or answers late. Next and Previous change its track. Its side door tells
// the Seek offsets and Rate values it got.
class FakePlayer {
public:
    static constexpr const char* kName = "fake";
    static constexpr const char* kBusName = "org.mpris.MediaPlayer2.fake";

    struct Options {
        bool hasTrackList = false;
        int tracks = 3;
        double minimumRate = 1.0;
        double maximumRate = 1.0;
        std::vector<std::string> playlists{};  // none: no Playlists interface
        // Sent before each transport call is answered: the reply comes
        // behind them.
        int signalsBeforeReply = 0;
        // Not empty: transport calls are answered with this error message.
        std::string refusal{};
        // Transport calls are answered this late.
        int replyDelayMs = 0;
        // Next and Previous move the track this long after they were
        // answered, as a player loading the track does.
        int skipDelayMs = 0;
        // The track is read this late, as a busy player answers.
        int metadataDelayMs = 0;
    };

    FakePlayer(std::string address, Options options)
        : m_address(std::move(address)), m_options(options), m_tracks(options.tracks) {}
    ~FakePlayer() { Stop(); }

    // Comes onto the bus; true once the name is taken.
    bool Start();
    void Stop();
    // Signals a second; 0 for none.
    void Flood(int perSecond) { m_rate = perSecond; }
    long Sent() const { return m_sent.load(); }
    // A new track list of that many tracks, with TrackListReplaced.
    void ReplaceTrackList(int tracks) { m_replaceWith = tracks; }
    // One track more at the end, with TrackAdded; the last one less, with
    // TrackRemoved.
    void AddTrack() { m_edit = kAdd; }
    void RemoveTrack() { m_edit = kRemove; }
    // That many PropertiesChanged of the root interface, which no page
    // reads, then one of Volume.
    void SendUnread(int count) { m_unread = count; }

    std::vector<std::int64_t> Seeks() const;
    std::vector<double> Rates() const;

private:
    void Run();
    static int Method(sd_bus_message* m, void* self, sd_bus_error* error);
    static int Property(sd_bus* bus, const char* path, const char* interface, const char* property,
                        sd_bus_message* reply, void* self, sd_bus_error* error);
    static int SetRate(sd_bus* bus, const char* path, const char* interface, const char* property,
                       sd_bus_message* value, void* self, sd_bus_error* error);

    std::string m_address;
    Options m_options;
    std::thread m_thread;
    std::atomic<bool> m_run{false};
    std::atomic<bool> m_ready{false};
    std::atomic<int> m_rate{0};
    std::atomic<long> m_sent{0};
    std::atomic<int> m_replaceWith{-1};
    static constexpr int kAdd = 1;
    static constexpr int kRemove = 2;
    std::atomic<int> m_edit{0};
    std::atomic<int> m_unread{0};
    int m_tracks;
    int m_track = 0;
    bool m_playing = false;
    struct Late {
        sd_bus_message* call;
        std::chrono::steady_clock::time_point due;
    };
    std::deque<Late> m_late;  // the player's thread only
    int m_skipPending = 0;    // tracks to move on by, once due
    std::chrono::steady_clock::time_point m_skipDue;
    mutable std::mutex m_mutex;
    std::vector<std::int64_t> m_seeks;
    std::vector<double> m_rates;
};
