/*
 * Plays an MPRIS player on a private sd-bus connection served by one thread. Start launches Run,
 * which registers the interfaces, takes the bus name and loops; sd-bus calls Method, Property and
 * SetRate from inside that loop, so the track and playing state need no lock. The test's thread
 * leaves its wishes in atomics that the loop picks up on its next turn, and reads the recorded
 * seeks and rates under the mutex. Stop ends the loop and joins the thread, which closes the
 * connection itself.
 */
#include "mpris/FakePlayer.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace {
constexpr const char* kPath = "/org/mpris/MediaPlayer2";
constexpr const char* kPlayer = "org.mpris.MediaPlayer2.Player";
constexpr const char* kTrackList = "org.mpris.MediaPlayer2.TrackList";
constexpr const char* kPlaylists = "org.mpris.MediaPlayer2.Playlists";
// sd_bus_emit_properties_changed accepts only properties flagged as announcing their changes. With
// this flag the signal carries the new value, so each emission calls the getter.
constexpr std::uint64_t kChanges = SD_BUS_VTABLE_PROPERTY_EMITS_CHANGE;
}  // namespace

bool FakePlayer::Start() {
    // Set before the thread exists: Run clears it when setup fails, and a later store here would
    // hide that.
    m_run = true;
    m_thread = std::thread([this] { Run(); });
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Ends in one of three ways: the name is taken, Run gave up and cleared m_run, or five seconds
    // are over.
    while (!m_ready && m_run && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return m_ready;
}

void FakePlayer::Stop() {
    m_run = false;
    // Lets the destructor call this again after an explicit Stop.
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

std::vector<std::int64_t> FakePlayer::Seeks() const {
    // The copy returned is made while the lock is held, so the player's thread cannot append
    // during it.
    std::lock_guard lock(m_mutex);
    return m_seeks;
}

std::vector<double> FakePlayer::Rates() const {
    std::lock_guard lock(m_mutex);
    return m_rates;
}

// Handles every method of both interfaces that have any. The options are tried in order: a delayed
// call is only put aside and changes no state, a refused one ends with the error, and only then
// come the signals and the call's own effect.
int FakePlayer::Method(sd_bus_message* m, void* self, sd_bus_error* error) {
    auto* player = static_cast<FakePlayer*>(self);
    const char* member = sd_bus_message_get_member(m);
    const Options& options = player->m_options;
    if (options.replyDelayMs > 0) {
        // Answered by the player's loop once the time has come.
        player->m_late.push_back(
            {sd_bus_message_ref(m),
             std::chrono::steady_clock::now() + std::chrono::milliseconds(options.replyDelayMs)});
        // Positive means handled, with the reply to follow; zero would let sd-bus look for another
        // handler. The reference taken above keeps the message alive until Run answers or drops
        // it.
        return 1;
    }
    if (!options.refusal.empty()) {
        // Returns a negative errno, on which sd-bus sends the filled error as the reply.
        return sd_bus_error_set(error, "org.mpris.MediaPlayer2.Fake.Refused",
                                options.refusal.c_str());
    }
    // Signals and reply leave by the same connection in order, so the caller has to get through
    // these first.
    for (int i = 0; i < options.signalsBeforeReply; ++i) {
        if (sd_bus_emit_properties_changed(sd_bus_message_get_bus(m), kPath, kPlayer, "Metadata",
                                           "Volume", nullptr) >= 0) {
            ++player->m_sent;
        }
    }
    const bool next = std::strcmp(member, "Next") == 0;
    if ((next || std::strcmp(member, "Previous") == 0) && options.skipDelayMs > 0) {
        // Skips add up and each one restarts the wait. With a delay of 100 ms, Next at 0 ms and
        // again at 60 ms move the track by two at 160 ms.
        player->m_skipPending += next ? 1 : -1;
        player->m_skipDue =
            std::chrono::steady_clock::now() + std::chrono::milliseconds(options.skipDelayMs);
    } else if (next) {
        ++player->m_track;
    } else if (std::strcmp(member, "Previous") == 0) {
        --player->m_track;
    } else if (std::strcmp(member, "Play") == 0) {
        player->m_playing = true;
    } else if (std::strcmp(member, "Pause") == 0 || std::strcmp(member, "Stop") == 0) {
        // Stop and Pause end in the same state, so PlaybackStatus reads "Paused" after either.
        player->m_playing = false;
    } else if (std::strcmp(member, "GetPlaylists") == 0) {
        sd_bus_message* reply = nullptr;
        // This call needs a reply with content, so it builds its own and returns before the empty
        // one below. r keeps the first error, and the steps after it are skipped. The arguments
        // are not read: the whole list is returned whatever range was asked for.
        int r = sd_bus_message_new_method_return(m, &reply);
        r = r < 0 ? r : sd_bus_message_open_container(reply, 'a', "(oss)");
        for (std::size_t i = 0; r >= 0 && i < player->m_options.playlists.size(); ++i) {
            const std::string path = "/fake/playlist/" + std::to_string(i);
            r = sd_bus_message_append(reply, "(oss)", path.c_str(),
                                      player->m_options.playlists[i].c_str(), "");
        }
        r = r < 0 ? r : sd_bus_message_close_container(reply);
        // A null bus stands for the one the message belongs to.
        r = r < 0 ? r : sd_bus_send(nullptr, reply, nullptr);
        sd_bus_message_unref(reply);
        return r;
    } else if (std::strcmp(member, "Seek") == 0) {
        std::int64_t offset = 0;
        sd_bus_message_read(m, "x", &offset);
        // Seeks reads this list from the test's thread.
        std::lock_guard lock(player->m_mutex);
        player->m_seeks.push_back(offset);
    }
    // ActivatePlaylist matches no branch and arrives here: it is answered as a success and changes
    // nothing.
    return sd_bus_reply_method_return(m, "");
}

// Records the value without applying it; Rate goes on reading 1.0.
int FakePlayer::SetRate(sd_bus*, const char*, const char*, const char*, sd_bus_message* value,
                        void* self, sd_bus_error*) {
    auto* player = static_cast<FakePlayer*>(self);
    double rate = 0;
    const int r = sd_bus_message_read(value, "d", &rate);
    std::lock_guard lock(player->m_mutex);
    player->m_rates.push_back(rate);
    return r;
}

// One getter for all properties, told apart by name. What it appends must have the type declared
// for that property in Run's tables.
int FakePlayer::Property(sd_bus*, const char*, const char*, const char* property,
                         sd_bus_message* reply, void* self, sd_bus_error*) {
    auto* player = static_cast<FakePlayer*>(self);
    const std::string name = property;
    if (name == "Identity") {
        return sd_bus_message_append(reply, "s", "Fake");
    }
    if (name == "PlaybackStatus") {
        return sd_bus_message_append(reply, "s", player->m_playing ? "Playing" : "Paused");
    }
    if (name == "MinimumRate") {
        return sd_bus_message_append(reply, "d", player->m_options.minimumRate);
    }
    if (name == "MaximumRate") {
        return sd_bus_message_append(reply, "d", player->m_options.maximumRate);
    }
    if (name == "Volume" || name == "Rate") {
        return sd_bus_message_append(reply, "d", name == "Rate" ? 1.0 : 0.5);
    }
    if (name == "Metadata") {
        // Sleeps on the player's only thread, so calls, late replies and floods wait as well.
        // Signals that carry Metadata pay this delay too.
        if (player->m_options.metadataDelayMs > 0) {
            std::this_thread::sleep_for(
                std::chrono::milliseconds(player->m_options.metadataDelayMs));
        }
        const std::string title = "Track " + std::to_string(player->m_track);
        // Previous can take the track below zero, and a minus sign is not allowed in an object
        // path. Track -1 gets the title "Track -1" but the id "/fake/0".
        const std::string id = "/fake/" + std::to_string(player->m_track < 0 ? 0 : player->m_track);
        return sd_bus_message_append(reply, "a{sv}", 3, "mpris:trackid", "o", id.c_str(),
                                     "xesam:title", "s", title.c_str(), "xesam:artist", "as", 1,
                                     "Faker");
    }
    if (name == "Tracks") {
        int r = sd_bus_message_open_container(reply, 'a', "o");
        for (int i = 0; r >= 0 && i < player->m_tracks; ++i) {
            const std::string id = "/fake/" + std::to_string(i);
            r = sd_bus_message_append(reply, "o", id.c_str());
        }
        return r < 0 ? r : sd_bus_message_close_container(reply);
    }
    if (name == "PlaylistCount") {
        return sd_bus_message_append(
            reply, "u", static_cast<std::uint32_t>(player->m_options.playlists.size()));
    }
    if (name == "Orderings") {
        return sd_bus_message_append(reply, "as", 1, "User");
    }
    if (name == "ActivePlaylist") {
        // The false flag says that no playlist is active. The path still has to be a valid one,
        // hence "/" and not an empty string.
        return sd_bus_message_append(reply, "(b(oss))", 0, "/", "", "");
    }
    if (name == "HasTrackList") {
        return sd_bus_message_append(reply, "b", player->m_options.hasTrackList ? 1 : 0);
    }
    if (name == "CanRaise" || name == "CanSetFullscreen") {
        return sd_bus_message_append(reply, "b", 0);
    }
    return sd_bus_message_append(reply, "b", 1);  // the Can... flags
}

void FakePlayer::Run() {
    // The tables are static because sd-bus keeps pointers into them for as long as they are
    // registered.
    static const sd_bus_vtable root[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_PROPERTY("Identity", "s", &FakePlayer::Property, 0, 0),
        SD_BUS_PROPERTY("HasTrackList", "b", &FakePlayer::Property, 0, 0),
        SD_BUS_PROPERTY("CanRaise", "b", &FakePlayer::Property, 0, 0),
        SD_BUS_PROPERTY("CanSetFullscreen", "b", &FakePlayer::Property, 0, 0),
        SD_BUS_VTABLE_END,
    };
    static const sd_bus_vtable player[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("Next", "", "", &FakePlayer::Method, 0),
        SD_BUS_METHOD("Previous", "", "", &FakePlayer::Method, 0),
        SD_BUS_METHOD("Play", "", "", &FakePlayer::Method, 0),
        SD_BUS_METHOD("Pause", "", "", &FakePlayer::Method, 0),
        SD_BUS_METHOD("Stop", "", "", &FakePlayer::Method, 0),
        SD_BUS_METHOD("Seek", "x", "", &FakePlayer::Method, 0),
        SD_BUS_PROPERTY("PlaybackStatus", "s", &FakePlayer::Property, 0, 0),
        SD_BUS_PROPERTY("Metadata", "a{sv}", &FakePlayer::Property, 0, kChanges),
        SD_BUS_PROPERTY("Volume", "d", &FakePlayer::Property, 0, kChanges),
        SD_BUS_WRITABLE_PROPERTY("Rate", "d", &FakePlayer::Property, &FakePlayer::SetRate, 0, 0),
        SD_BUS_PROPERTY("MaximumRate", "d", &FakePlayer::Property, 0, 0),
        SD_BUS_PROPERTY("MinimumRate", "d", &FakePlayer::Property, 0, 0),
        SD_BUS_PROPERTY("CanPlay", "b", &FakePlayer::Property, 0, 0),
        SD_BUS_PROPERTY("CanPause", "b", &FakePlayer::Property, 0, 0),
        SD_BUS_PROPERTY("CanGoNext", "b", &FakePlayer::Property, 0, 0),
        SD_BUS_PROPERTY("CanGoPrevious", "b", &FakePlayer::Property, 0, 0),
        SD_BUS_PROPERTY("CanControl", "b", &FakePlayer::Property, 0, 0),
        SD_BUS_VTABLE_END,
    };
    static const sd_bus_vtable trackList[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_PROPERTY("Tracks", "ao", &FakePlayer::Property, 0,
                        SD_BUS_VTABLE_PROPERTY_EMITS_INVALIDATION),
        SD_BUS_SIGNAL("TrackListReplaced", "ao", 0),
        SD_BUS_SIGNAL("TrackAdded", "a{sv}o", 0),
        SD_BUS_SIGNAL("TrackRemoved", "o", 0),
        SD_BUS_VTABLE_END,
    };
    static const sd_bus_vtable playlists[] = {
        SD_BUS_VTABLE_START(0),
        SD_BUS_METHOD("GetPlaylists", "uusb", "a(oss)", &FakePlayer::Method, 0),
        SD_BUS_METHOD("ActivatePlaylist", "o", "", &FakePlayer::Method, 0),
        SD_BUS_PROPERTY("PlaylistCount", "u", &FakePlayer::Property, 0, 0),
        SD_BUS_PROPERTY("Orderings", "as", &FakePlayer::Property, 0, 0),
        SD_BUS_PROPERTY("ActivePlaylist", "(b(oss))", &FakePlayer::Property, 0, 0),
        SD_BUS_VTABLE_END,
    };
    sd_bus* bus = nullptr;
    // The first failing step ends the chain. The name is requested last, so whoever sees it on the
    // bus finds the objects in place. Track list and playlists are registered only when the
    // options ask for them.
    if (sd_bus_new(&bus) < 0 || sd_bus_set_address(bus, m_address.c_str()) < 0 ||
        sd_bus_set_bus_client(bus, 1) < 0 || sd_bus_start(bus) < 0 ||
        sd_bus_add_object_vtable(bus, nullptr, kPath, "org.mpris.MediaPlayer2", root, this) < 0 ||
        sd_bus_add_object_vtable(bus, nullptr, kPath, kPlayer, player, this) < 0 ||
        (m_options.hasTrackList &&
         sd_bus_add_object_vtable(bus, nullptr, kPath, kTrackList, trackList, this) < 0) ||
        (!m_options.playlists.empty() &&
         sd_bus_add_object_vtable(bus, nullptr, kPath, kPlaylists, playlists, this) < 0) ||
        sd_bus_request_name(bus, kBusName, 0) < 0) {
        sd_bus_unref(bus);
        // Tells the waiting Start at once that there will be no player.
        m_run = false;
        return;
    }
    m_ready = true;
    using Clock = std::chrono::steady_clock;
    auto next = Clock::now();
    while (m_run) {
        // Handles everything that has arrived before turning to timed work; the callbacks run in
        // here.
        while (sd_bus_process(bus, nullptr) > 0) {
        }
        // The delay is the same for every call, so the queue is in order of due time and looking
        // at the front is enough.
        while (!m_late.empty() && m_late.front().due <= Clock::now()) {
            sd_bus_reply_method_return(m_late.front().call, "");
            sd_bus_message_unref(m_late.front().call);
            m_late.pop_front();
        }
        // A Next and a Previous still pending cancel to 0, and nothing moves. No signal tells of
        // the move; a client sees it by reading Metadata.
        if (m_skipPending != 0 && m_skipDue <= Clock::now()) {
            m_track += m_skipPending;
            m_skipPending = 0;
        }
        // Exchanging takes a request exactly once. None is -1, since 0 is a valid length for the
        // new list.
        const int replace = m_replaceWith.exchange(-1);
        if (replace >= 0) {
            m_tracks = replace;
            // The array sent is empty, with "/fake/0" as the current track; the new length shows
            // in the Tracks property.
            sd_bus_emit_signal(bus, kPath, kTrackList, "TrackListReplaced", "aoo", 0, "/fake/0");
            sd_bus_flush(bus);
        }
        if (const int unread = m_unread.exchange(0); unread > 0) {
            for (int i = 0; i < unread; ++i) {
                // Written out by hand, because Identity is not flagged as changing and the helper
                // would refuse it. The body holds one changed property and an empty list of
                // invalidated ones.
                sd_bus_emit_signal(bus, kPath, "org.freedesktop.DBus.Properties",
                                   "PropertiesChanged", "sa{sv}as", "org.mpris.MediaPlayer2", 1,
                                   "Identity", "s", "Fake", 0);
            }
            // Comes last on the same connection, so a client that sees it has been sent all the
            // others.
            sd_bus_emit_properties_changed(bus, kPath, kPlayer, "Volume", nullptr);
            sd_bus_flush(bus);
        }
        // Holds one request: a second one made before the loop gets here replaces the first.
        const int edit = m_edit.exchange(0);
        if (edit == kAdd) {
            // Names the track the new one follows: with three tracks that is "/fake/2", and the
            // new one becomes "/fake/3". The lower bound keeps the index from going to -1 on an
            // empty list.
            const std::string after = "/fake/" + std::to_string(std::max(0, m_tracks - 1));
            ++m_tracks;
            sd_bus_emit_signal(bus, kPath, kTrackList, "TrackAdded", "a{sv}o", 0, after.c_str());
            sd_bus_flush(bus);
        } else if (edit == kRemove && m_tracks > 0) {
            // Lowered first, so that the count is the index of the track that went: from three
            // tracks to two, "/fake/2" is gone.
            --m_tracks;
            const std::string gone = "/fake/" + std::to_string(m_tracks);
            sd_bus_emit_signal(bus, kPath, kTrackList, "TrackRemoved", "o", gone.c_str());
            sd_bus_flush(bus);
        }
        const int rate = m_rate;
        const auto now = Clock::now();
        // A lag of up to 5 ms is made up by bursts in the following turns; beyond that the missed
        // bursts are dropped.
        if (rate == 0 || now - next > std::chrono::milliseconds(5)) {
            next = now;  // a flood starts now, not with the time it was off
        }
        if (rate > 0 && now >= next) {
            // A burst each millisecond.
            const int burst = std::max(1, rate / 1000);
            for (int i = 0; i < burst; ++i) {
                if (sd_bus_emit_properties_changed(bus, kPath, kPlayer, "Metadata", "Volume",
                                                   nullptr) >= 0) {
                    ++m_sent;
                }
            }
            sd_bus_flush(bus);
            next += std::chrono::milliseconds(1);
        }
        // The timeout is in microseconds. It has to be short because the atomics set by the test
        // do not wake the bus.
        sd_bus_wait(bus, 200);
    }
    // Calls still waiting when the loop ends get no answer; only their references are given back.
    for (const Late& late : m_late) {
        sd_bus_message_unref(late.call);
    }
    m_late.clear();
    // Sends what is still queued before closing; the bus frees the name when the connection goes.
    sd_bus_flush_close_unref(bus);
}
