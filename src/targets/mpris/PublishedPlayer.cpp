/*
 * Puts a media player on the D-Bus session as an MPRIS object and keeps clients told of what it
 * does. Serve reads a first state, attaches the interface tables, takes a bus name and starts the
 * poll; Withdraw undoes all of that. Refresh is the centre: it takes a new State from the derived
 * class, compares it with m_state and sends the differences. Bus handlers read the player before
 * they act or answer, and those that drive it refresh again so that the effect goes out at once.
 * The destructor and deferred calls share the object's lifetime through m_present, so a late
 * refresh cannot touch a destroyed player.
 */
#include "targets/mpris/PublishedPlayer.h"

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>

#include "targets/mpris/PlayerLink.h"

namespace mpris {

using automation::CallStatus;

namespace {

constexpr const char* kNotSupported = "org.freedesktop.DBus.Error.NotSupported";
constexpr const char* kFailed = "org.freedesktop.DBus.Error.Failed";

// The cast from void* adjusts nothing, so the pointer must have been a PublishedPlayer* when it
// was registered; Serve takes care of that for the two base tables.
PublishedPlayer& Self(void* self) {
    return *static_cast<PublishedPlayer*>(self);
}

}  // namespace

// The timer is built from m_bus, not from the parameter, which has been moved from by then; this
// relies on m_bus being declared before m_timer. Serve is not called here because ReadState is
// pure virtual until the derived constructor runs.
PublishedPlayer::PublishedPlayer(std::shared_ptr<BusConnection> bus, std::string busName,
                                 std::string trackPath)
    : m_bus(std::move(bus)),
      m_wanted(std::move(busName)),
      m_trackPath(std::move(trackPath)),
      m_timer(m_bus->Loop(), [this] { Refresh(); }) {}

PublishedPlayer::~PublishedPlayer() {
    // When the derived destructor has already withdrawn, the name and slots are empty and nothing
    // is released twice.
    Withdraw();
}

// On failure the negative value from sd_bus_error_set is returned to sd-bus, which then sends the
// error itself; on success the empty reply is sent here. A handler must therefore return this
// result directly and not reply again.
int PublishedPlayer::Reply(sd_bus_message* m, sd_bus_error* error, const CallStatus& status) {
    if (!status.Succeeded()) {
        return sd_bus_error_set(error, kFailed, status.Description().c_str());
    }
    return sd_bus_reply_method_return(m, "");
}

// OnRaise does not ask CanRaise first, so a client that calls Raise on a player without a window
// gets this failure.
CallStatus PublishedPlayer::Raise() {
    return CallStatus::Failed("The player has no window to raise.");
}

CallStatus PublishedPlayer::SetFullscreen(bool) {
    return CallStatus::Failed("The player cannot go full screen.");
}

// Reports success without moving anything, so a kind of player that sets canSeek has to override
// it.
CallStatus PublishedPlayer::SeekTo(std::int64_t) {
    return CallStatus::Ok();
}

// The tables are static because sd-bus keeps pointers to them for as long as the slots live;
// tables passed in more must last as long. The name is requested after the objects are attached,
// so a client that sees the name appear finds the interfaces in place.
void PublishedPlayer::Serve(const std::vector<Interface>& more) {
    static const sd_bus_vtable root[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Raise", "", "", &PublishedPlayer::OnRaise, kMethod),
        SD_BUS_METHOD("Quit", "", "", &PublishedPlayer::OnUnsupported, kMethod),
        SD_BUS_PROPERTY("CanQuit", "b", &PublishedPlayer::GetProperty, 0, 0),
        SD_BUS_PROPERTY("CanRaise", "b", &PublishedPlayer::GetProperty, 0, 0),
        SD_BUS_PROPERTY("CanSetFullscreen", "b", &PublishedPlayer::GetProperty, 0, 0),
        SD_BUS_WRITABLE_PROPERTY("Fullscreen", "b", &PublishedPlayer::GetProperty,
                                 &PublishedPlayer::SetProperty, 0, kChanges),
        SD_BUS_PROPERTY("HasTrackList", "b", &PublishedPlayer::GetProperty, 0, 0),
        SD_BUS_PROPERTY("Identity", "s", &PublishedPlayer::GetProperty, 0, 0),
        SD_BUS_PROPERTY("SupportedUriSchemes", "as", &PublishedPlayer::GetProperty, 0, 0),
        SD_BUS_PROPERTY("SupportedMimeTypes", "as", &PublishedPlayer::GetProperty, 0, 0),
        SD_BUS_VTABLE_END,
    };
    // Every property that Refresh announces must carry kChanges here, since sd-bus refuses to emit
    // a change for one without it. Position has no such flag because it moves all the time while
    // playing; jumps are told by Seeked instead.
    static const sd_bus_vtable player[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Next", "", "", &PublishedPlayer::OnTransport, kMethod),
        SD_BUS_METHOD("Previous", "", "", &PublishedPlayer::OnTransport, kMethod),
        SD_BUS_METHOD("Pause", "", "", &PublishedPlayer::OnTransport, kMethod),
        SD_BUS_METHOD("PlayPause", "", "", &PublishedPlayer::OnTransport, kMethod),
        SD_BUS_METHOD("Stop", "", "", &PublishedPlayer::OnTransport, kMethod),
        SD_BUS_METHOD("Play", "", "", &PublishedPlayer::OnTransport, kMethod),
        SD_BUS_METHOD("Seek", "x", "", &PublishedPlayer::OnSeek, kMethod),
        SD_BUS_METHOD("SetPosition", "ox", "", &PublishedPlayer::OnSetPosition, kMethod),
        SD_BUS_METHOD("OpenUri", "s", "", &PublishedPlayer::OnUnsupported, kMethod),
        SD_BUS_PROPERTY("PlaybackStatus", "s", &PublishedPlayer::GetProperty, 0, kChanges),
        SD_BUS_PROPERTY("Rate", "d", &PublishedPlayer::GetProperty, 0, kChanges),
        SD_BUS_PROPERTY("MinimumRate", "d", &PublishedPlayer::GetProperty, 0, 0),
        SD_BUS_PROPERTY("MaximumRate", "d", &PublishedPlayer::GetProperty, 0, 0),
        SD_BUS_PROPERTY("Metadata", "a{sv}", &PublishedPlayer::GetProperty, 0, kChanges),
        SD_BUS_WRITABLE_PROPERTY("Volume", "d", &PublishedPlayer::GetProperty,
                                 &PublishedPlayer::SetProperty, 0, kChanges),
        SD_BUS_PROPERTY("Position", "x", &PublishedPlayer::GetProperty, 0, 0),
        SD_BUS_PROPERTY("CanGoNext", "b", &PublishedPlayer::GetProperty, 0, kChanges),
        SD_BUS_PROPERTY("CanGoPrevious", "b", &PublishedPlayer::GetProperty, 0, kChanges),
        SD_BUS_PROPERTY("CanPlay", "b", &PublishedPlayer::GetProperty, 0, kChanges),
        SD_BUS_PROPERTY("CanPause", "b", &PublishedPlayer::GetProperty, 0, kChanges),
        SD_BUS_PROPERTY("CanSeek", "b", &PublishedPlayer::GetProperty, 0, kChanges),
        SD_BUS_PROPERTY("CanControl", "b", &PublishedPlayer::GetProperty, 0, 0),
        SD_BUS_SIGNAL("Seeked", "x", 0),
        SD_BUS_VTABLE_END,
    };
    // This first reading is the baseline that the first Refresh compares with.
    if (!m_bus->IsOpen() || !ReadState(&m_state)) {
        return;
    }
    std::vector<Interface> tables = {{PlayerLink::kRootInterface, root},
                                     {PlayerLink::kPlayerInterface, player}};
    tables.insert(tables.end(), more.begin(), more.end());
    sd_bus* bus = m_bus->Bus();
    // sd-bus hands userdata back as a bare void*. The base handlers need the address of the
    // PublishedPlayer part, while dynamic_cast<void*> gives the start of the whole object, which
    // can differ under multiple inheritance. During construction, the whole object is the class
    // whose constructor is running, so handlers in more must cast to that class.
    for (const auto& [interface, table] : tables) {
        // The base's tables answer for the base; the others for the kind.
        void* userdata =
            table == root || table == player ? static_cast<void*>(this) : dynamic_cast<void*>(this);
        sd_bus_slot* slot = nullptr;
        if (sd_bus_add_object_vtable(bus, &slot, PlayerLink::kObjectPath, interface, table,
                                     userdata) < 0) {
            Withdraw();
            return;
        }
        // The slot is what keeps the table attached; dropping it in Withdraw removes the interface
        // from the bus.
        m_slots.push_back(slot);
    }
    // A second Deskwand on the same bus takes a name of its own.
    m_name = m_wanted;
    // With flags 0 the request neither queues nor replaces an owner, so a taken name fails at
    // once. Process 4321 then tries the wanted name followed by ".instance4321", and if that fails
    // too the player is not published.
    if (sd_bus_request_name(bus, m_name.c_str(), 0) < 0) {
        m_name += ".instance" + std::to_string(::getpid());
        if (sd_bus_request_name(bus, m_name.c_str(), 0) < 0) {
            // Cleared first so that Withdraw does not try to release a name that was never
            // obtained.
            m_name.clear();
            Withdraw();
            return;
        }
    }
    m_serving = true;
    m_timer.Start(kPollMs);
    m_bus->Rearm();
}

// Can be called repeatedly and at any stage of Serve. Refresh may call it in the middle of a
// request; m_state keeps the last reading, so the handler can still answer from it.
void PublishedPlayer::Withdraw() {
    m_timer.Stop();
    if (!m_name.empty() && m_bus->IsOpen()) {
        sd_bus_release_name(m_bus->Bus(), m_name.c_str());
    }
    m_name.clear();
    for (sd_bus_slot* slot : m_slots) {
        sd_bus_slot_unref(slot);
    }
    m_slots.clear();
    m_serving = false;
    m_bus->Rearm();
}

void PublishedPlayer::RefreshSoon() {
    if (!m_serving || m_refreshPending) {
        return;
    }
    m_refreshPending = true;
    // The deferred call may run after this object is gone. The weak pointer expires with
    // m_present, and the captured this is used only once the lock succeeds.
    const std::weak_ptr<int> present = m_present;
    m_bus->Defer([this, present] {
        if (present.lock()) {
            // Cleared before the reading, so a change told during Refresh schedules another one
            // instead of being dropped.
            m_refreshPending = false;
            Refresh();
        }
    });
}

// Cookies are counted separately by each sender, so only the pair identifies a request. For a
// GetAll with key ":1.42#7", the first property reads the player and the following ones find the
// same key and reuse m_state. Outside a request, or without a cookie, there is nothing to compare
// and the player is read each time.
void PublishedPlayer::RefreshForRequest() {
    sd_bus_message* request = m_bus->IsOpen() ? sd_bus_get_current_message(m_bus->Bus()) : nullptr;
    std::uint64_t cookie = 0;
    const char* sender = request != nullptr ? sd_bus_message_get_sender(request) : nullptr;
    if (request == nullptr || sd_bus_message_get_cookie(request, &cookie) < 0) {
        Refresh();
        return;
    }
    std::string key = std::string(sender != nullptr ? sender : "") + "#" + std::to_string(cookie);
    if (key != m_lastRequest) {
        m_lastRequest = std::move(key);
        Refresh();
    }
}

bool PublishedPlayer::Refresh() {
    if (!m_serving) {
        return false;
    }
    // A fresh State, so a field that ReadState leaves alone falls back to its default and not to
    // the previous reading.
    State now;
    if (!ReadState(&now)) {
        Withdraw();
        return false;
    }
    const State before = std::move(m_state);
    // m_state must hold the new reading before Emit. sd-bus fetches the announced values through
    // GetProperty, which outside a request calls Refresh again; that nested call finds no
    // difference from m_state and stops there. With the old state still in place it would announce
    // the same changes over and over.
    m_state = std::move(now);
    // Length is left out on purpose of the track's identity: when it goes from 0 to 180000000 for
    // the same title, artist and item, Metadata is sent again but the track id keeps its number.
    const bool newTrack = m_state.title != before.title || m_state.artist != before.artist ||
                          m_state.item != before.item;
    if (newTrack) {
        ++m_trackNumber;
    }
    std::vector<const char*> names;
    const auto changed = [&](bool differs, const char* name) {
        if (differs) {
            names.push_back(name);
        }
    };
    changed(m_state.status != before.status, "PlaybackStatus");
    changed(newTrack || m_state.lengthUs != before.lengthUs, "Metadata");
    changed(m_state.volume != before.volume, "Volume");
    changed(m_state.rate != before.rate, "Rate");
    changed(m_state.canPlay != before.canPlay, "CanPlay");
    changed(m_state.canPause != before.canPause, "CanPause");
    changed(m_state.canGoNext != before.canGoNext, "CanGoNext");
    changed(m_state.canGoPrevious != before.canGoPrevious, "CanGoPrevious");
    changed(m_state.canSeek != before.canSeek, "CanSeek");
    Emit(PlayerLink::kPlayerInterface, names);
    Refreshed();
    return true;
}

// Only names are passed, since sd-bus asks the getters for the values. It wants a null-terminated
// char** and does not write to the strings, which is why the const_cast is acceptable.
void PublishedPlayer::Emit(const char* interface, const std::vector<const char*>& names) {
    if (names.empty() || !m_bus->IsOpen()) {
        return;
    }
    std::vector<char*> list;
    for (const char* name : names) {
        list.push_back(const_cast<char*>(name));
    }
    list.push_back(nullptr);
    sd_bus_emit_properties_changed_strv(m_bus->Bus(), PlayerLink::kObjectPath, interface,
                                        list.data());
    m_bus->Rearm();
}

// A player without title and artist counts as having no track only while stopped; untagged media
// that plays or is paused still gets an id, so SetPosition can address it.
std::string PublishedPlayer::TrackId() const {
    if (!m_state.title && !m_state.artist && m_state.status == "Stopped") {
        return PlayerLink::kNoTrack;
    }
    return m_trackPath + std::to_string(m_trackNumber);
}

// Once an append fails, r stays negative, the remaining steps are skipped and the error goes back
// to sd-bus. The track id is always written, while unknown length, title and artist are left out
// rather than sent empty.
int PublishedPlayer::AppendMetadata(sd_bus_message* reply) const {
    int r = sd_bus_message_open_container(reply, 'a', "{sv}");
    if (r >= 0) {
        const std::string id = TrackId();
        r = sd_bus_message_append(reply, "{sv}", "mpris:trackid", "o", id.c_str());
    }
    if (r >= 0 && m_state.lengthUs > 0) {
        r = sd_bus_message_append(reply, "{sv}", "mpris:length", "x", m_state.lengthUs);
    }
    if (r >= 0 && m_state.title) {
        r = sd_bus_message_append(reply, "{sv}", "xesam:title", "s", m_state.title->c_str());
    }
    if (r >= 0 && m_state.artist) {
        r = sd_bus_message_append(reply, "{sv}", "xesam:artist", "as", 1, m_state.artist->c_str());
    }
    return r < 0 ? r : sd_bus_message_close_container(reply);
}

void PublishedPlayer::Seeked(const CallStatus& status) {
    if (status.Succeeded() && m_bus->IsOpen()) {
        // Sends the position read back from the player, not the one asked for.
        sd_bus_emit_signal(m_bus->Bus(), PlayerLink::kObjectPath, PlayerLink::kPlayerInterface,
                           "Seeked", "x", PositionUs());
        m_bus->Rearm();
    }
}

// ---- the bus's calls --------------------------------------------------------

int PublishedPlayer::OnTransport(sd_bus_message* m, void* self, sd_bus_error* error) {
    PublishedPlayer& publisher = Self(self);
    const std::string member = sd_bus_message_get_member(m);
    // Play is the start value and has no branch of its own, so a method added to the table for
    // this handler needs one or it will play.
    Command command = Command::Play;
    if (member == "Next") {
        command = Command::Next;
    } else if (member == "Previous") {
        command = Command::Previous;
    } else if (member == "Pause") {
        command = Command::Pause;
    } else if (member == "PlayPause") {
        command = Command::PlayPause;
    } else if (member == "Stop") {
        command = Command::Stop;
    }
    // What PlayPause does follows what plays now, not at the last poll.
    publisher.RefreshForRequest();
    const CallStatus status = publisher.Transport(command);
    // Refresh and not RefreshForRequest, which would see the same request again and skip the
    // reading. The changes are thus queued ahead of the reply.
    publisher.Refresh();
    return Reply(m, error, status);
}

int PublishedPlayer::OnRaise(sd_bus_message* m, void* self, sd_bus_error* error) {
    return Reply(m, error, Self(self).Raise());
}

int PublishedPlayer::OnUnsupported(sd_bus_message*, void* self, sd_bus_error* error) {
    const std::string text = std::string(Self(self).Identity()) + " does not do that.";
    return sd_bus_error_set(error, kNotSupported, text.c_str());
}

int PublishedPlayer::OnSeek(sd_bus_message* m, void* self, sd_bus_error* error) {
    PublishedPlayer& publisher = Self(self);
    std::int64_t offset = 0;
    const int r = sd_bus_message_read(m, "x", &offset);
    if (r < 0) {
        return r;
    }
    publisher.RefreshForRequest();
    const State& state = publisher.m_state;
    // Without seeking a seek asks for nothing that can be done.
    if (!state.canSeek) {
        return sd_bus_reply_method_return(m, "");
    }
    const std::int64_t position = publisher.PositionUs();
    // Relies on position not being negative. Going back stops at the start: 5000000 with an offset
    // of -8000000 gives 0. Going forward, the offset is cut to the room left below the largest
    // 64-bit value, so the sum cannot overflow.
    const std::int64_t target =
        offset < 0
            ? std::max<std::int64_t>(0, position + offset)
            : position + std::min(offset, std::numeric_limits<std::int64_t>::max() - position);
    CallStatus status = CallStatus::Ok();
    // With a length of 180 s, 175 s plus 10 s gives 185 s and moves to the next track, while a
    // target of exactly 180 s is still a seek. A length of 0 is unknown and sets no limit.
    if (state.lengthUs > 0 && target > state.lengthUs) {
        // Past the end is the next track.
        status = publisher.Transport(Command::Next);
    } else {
        status = publisher.SeekTo(target);
        publisher.Seeked(status);
    }
    publisher.Refresh();
    return Reply(m, error, status);
}

int PublishedPlayer::OnSetPosition(sd_bus_message* m, void* self, sd_bus_error* error) {
    PublishedPlayer& publisher = Self(self);
    const char* track = nullptr;
    std::int64_t position = 0;
    const int r = sd_bus_message_read(m, "ox", &track, &position);
    if (r < 0) {
        return r;
    }
    // This reading may raise the track number, so an id the client took from the previous track no
    // longer matches below.
    publisher.RefreshForRequest();
    const State& state = publisher.m_state;
    // A position for another track, or outside this one, is ignored.
    if (!state.canSeek || publisher.TrackId() != track || position < 0 ||
        (state.lengthUs > 0 && position > state.lengthUs)) {
        return sd_bus_reply_method_return(m, "");
    }
    const CallStatus status = publisher.SeekTo(position);
    publisher.Seeked(status);
    publisher.Refresh();
    return Reply(m, error, status);
}

// Serves both client reads and the values sd-bus collects while Emit runs.
int PublishedPlayer::GetProperty(sd_bus*, const char*, const char*, const char* property,
                                 sd_bus_message* reply, void* self, sd_bus_error*) {
    PublishedPlayer& publisher = Self(self);
    // What is read is what the player does now, not at the last poll.
    publisher.RefreshForRequest();
    const State& state = publisher.m_state;
    const std::string name = property;
    // sd-bus reads a "b" argument as an int, hence 1 or 0.
    auto boolean = [reply](bool value) { return sd_bus_message_append(reply, "b", value ? 1 : 0); };
    if (name == "CanQuit" || name == "HasTrackList") {
        return boolean(false);
    }
    if (name == "CanControl") {
        return boolean(true);
    }
    if (name == "CanRaise") {
        return boolean(publisher.CanRaise());
    }
    if (name == "CanSetFullscreen") {
        return boolean(publisher.CanSetFullscreen());
    }
    if (name == "Fullscreen") {
        return boolean(publisher.Fullscreen());
    }
    if (name == "Identity") {
        return sd_bus_message_append(reply, "s", publisher.Identity());
    }
    if (name == "SupportedUriSchemes" || name == "SupportedMimeTypes") {
        return sd_bus_message_append(reply, "as", 0);
    }
    if (name == "PlaybackStatus") {
        return sd_bus_message_append(reply, "s", state.status.c_str());
    }
    if (name == "Rate") {
        return sd_bus_message_append(reply, "d", state.rate);
    }
    if (name == "MinimumRate") {
        return sd_bus_message_append(reply, "d", 1.0);
    }
    if (name == "MaximumRate") {
        return sd_bus_message_append(reply, "d", publisher.MaximumRate());
    }
    if (name == "Volume") {
        // The state counts 0 to 100 and the bus 0.0 to 1.0, so 37 is sent as 0.37.
        return sd_bus_message_append(reply, "d", state.volume / 100.0);
    }
    if (name == "Position") {
        return sd_bus_message_append(reply, "x", publisher.PositionUs());
    }
    if (name == "CanGoNext") {
        return boolean(state.canGoNext);
    }
    if (name == "CanGoPrevious") {
        return boolean(state.canGoPrevious);
    }
    if (name == "CanPlay") {
        return boolean(state.canPlay);
    }
    if (name == "CanPause") {
        return boolean(state.canPause);
    }
    if (name == "CanSeek") {
        return boolean(state.canSeek);
    }
    // Metadata is what remains after the names above; a property added to the tables needs its own
    // branch, or it would be answered with the metadata dictionary.
    return publisher.AppendMetadata(reply);
}

// Volume and Fullscreen are the two writable properties, so whatever is not Volume is read as the
// Fullscreen boolean.
int PublishedPlayer::SetProperty(sd_bus*, const char*, const char*, const char* property,
                                 sd_bus_message* value, void* self, sd_bus_error* error) {
    PublishedPlayer& publisher = Self(self);
    CallStatus status = CallStatus::Ok();
    if (std::strcmp(property, "Volume") == 0) {
        double level = 0.0;
        const int r = sd_bus_message_read(value, "d", &level);
        if (r < 0) {
            return r;
        }
        // A negative volume is silence, past 1.0 the loudest; NaN changes nothing.
        if (!std::isnan(level)) {
            // 0.375 becomes 37.5 and is rounded to 38, and 1.7 is clamped to 100. NaN has to be
            // caught before this, because clamp lets it through and lround has no defined result
            // for it.
            status = publisher.SetVolume(
                static_cast<std::int32_t>(std::lround(std::clamp(level, 0.0, 1.0) * 100.0)));
        }
    } else {
        // An int and not a bool, because sd-bus writes a full int for "b".
        int full = 0;
        const int r = sd_bus_message_read(value, "b", &full);
        if (r < 0) {
            return r;
        }
        // A player that cannot go full screen accepts the write and leaves things as they are.
        if (publisher.CanSetFullscreen()) {
            status = publisher.SetFullscreen(full != 0);
        }
    }
    if (!status.Succeeded()) {
        return sd_bus_error_set(error, kFailed, status.Description().c_str());
    }
    publisher.Refresh();
    return 1;
}

}  // namespace mpris
