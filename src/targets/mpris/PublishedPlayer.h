#pragma once

#include <systemd/sd-bus.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "automation/CallStatus.h"
#include "targets/media/IntervalTimer.h"
#include "targets/mpris/BusConnection.h"

namespace mpris {

// One of Deskwand's players on the bus as an MPRIS player: the root and
// player interfaces under a name of its own, what the player shows read
// when the player tells of a change, after each call and at each poll (the
// poll only catches what the player does not tell), and PropertiesChanged
// for what changed. A
// kind of player says how to read and drive it; it calls Serve from its
// constructor and Withdraw from its destructor.
class PublishedPlayer {
public:
    // A safety net: changes the player tells of go out at once.
    static constexpr int kPollMs = 100;

    // What the player shows to the bus; compared at each poll.
    struct State {
        std::string status = "Stopped";
        std::optional<std::string> title;
        std::optional<std::string> artist;
        // The current item's place, where the player has one: with title and
        // artist it tells one track from the next.
        std::int64_t item = -1;
        std::int64_t lengthUs = 0;  // 0 when unknown
        std::int32_t volume = 0;    // 0..100
        double rate = 1.0;          // 1.0..MaximumRate()
        bool canPlay = false;
        bool canPause = false;
        bool canGoNext = false;
        bool canGoPrevious = false;
        bool canSeek = false;
        friend bool operator==(const State&, const State&) = default;
    };
    enum class Command { Play, Pause, PlayPause, Stop, Next, Previous };
    using Interface = std::pair<const char*, const sd_bus_vtable*>;
    // The flags of the tables' methods and of properties that tell changes.
    static constexpr std::uint64_t kMethod = SD_BUS_VTABLE_UNPRIVILEGED;
    static constexpr std::uint64_t kChanges = SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE;

    virtual ~PublishedPlayer();
    PublishedPlayer(const PublishedPlayer&) = delete;
    PublishedPlayer& operator=(const PublishedPlayer&) = delete;

    bool IsServing() const { return m_serving; }
    const std::string& BusName() const { return m_name; }
    const State& Current() const { return m_state; }
    // Reads the player and sends what changed; false once it is gone.
    bool Refresh();
    // The side door of tests: no poll from now on, so that only the
    // player's own changes are sent.
    void StopPolling() { m_timer.Stop(); }

protected:
    // Track ids are trackPath followed by a number that changes with the track.
    PublishedPlayer(std::shared_ptr<BusConnection> bus, std::string busName, std::string trackPath);

    // Reads what the player shows; false when it is gone.
    virtual bool ReadState(State* state) = 0;
    virtual const char* Identity() const = 0;
    virtual automation::CallStatus Transport(Command command) = 0;
    // Within 0..100.
    virtual automation::CallStatus SetVolume(std::int32_t volume) = 0;
    // The fastest it plays forward (while scanning, say).
    virtual double MaximumRate() const { return 1.0; }
    virtual bool CanRaise() const { return false; }
    virtual automation::CallStatus Raise();
    virtual bool CanSetFullscreen() const { return false; }
    virtual bool Fullscreen() const { return false; }
    virtual automation::CallStatus SetFullscreen(bool fullscreen);
    virtual std::int64_t PositionUs() const { return 0; }
    // To that position of the current track; only asked while canSeek holds.
    virtual automation::CallStatus SeekTo(std::int64_t positionUs);
    // After each reading, for what a kind of player adds.
    virtual void Refreshed() {}

    // Publishes the root and player interfaces and those given, and takes
    // the name (or one of its own beside another Deskwand's); nothing when
    // the bus is closed or the player cannot be read.
    void Serve(const std::vector<Interface>& more = {});
    void Withdraw();
    // Reads the player once for each request the bus hands over, so that a
    // request is answered with what the player does now, and all of one
    // request (every property of a GetAll) with one reading.
    void RefreshForRequest();
    void Emit(const char* interface, const std::vector<const char*>& names);
    // For a change the player tells of: one Refresh at the bus's next turn,
    // however many changes come before it.
    void RefreshSoon();
    BusConnection& Bus() const { return *m_bus; }
    // Answers a call with the status: an empty return or the failure.
    static int Reply(sd_bus_message* m, sd_bus_error* error, const automation::CallStatus& status);

private:
    std::string TrackId() const;
    int AppendMetadata(sd_bus_message* reply) const;
    // Tells the bus where a successful seek went.
    void Seeked(const automation::CallStatus& status);

    static int OnTransport(sd_bus_message* m, void* self, sd_bus_error* error);
    static int OnRaise(sd_bus_message* m, void* self, sd_bus_error* error);
    static int OnUnsupported(sd_bus_message* m, void* self, sd_bus_error* error);
    static int OnSeek(sd_bus_message* m, void* self, sd_bus_error* error);
    static int OnSetPosition(sd_bus_message* m, void* self, sd_bus_error* error);
    static int GetProperty(sd_bus* bus, const char* path, const char* interface,
                           const char* property, sd_bus_message* reply, void* self,
                           sd_bus_error* error);
    static int SetProperty(sd_bus* bus, const char* path, const char* interface,
                           const char* property, sd_bus_message* value, void* self,
                           sd_bus_error* error);

    std::shared_ptr<BusConnection> m_bus;
    std::string m_wanted;
    std::string m_trackPath;
    media::IntervalTimer m_timer;
    std::string m_name;
    std::vector<sd_bus_slot*> m_slots;
    bool m_serving = false;
    State m_state;
    // The request that the last reading was made for: its sender and cookie.
    std::string m_lastRequest;
    std::uint32_t m_trackNumber = 0;
    bool m_refreshPending = false;
    // Tells a deferred refresh whether the player is still there.
    std::shared_ptr<int> m_present = std::make_shared<int>(0);
};

}  // namespace mpris
