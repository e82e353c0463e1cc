/*
 * Speaks to one MPRIS player over sd-bus. Join resolves the bus name to its unique owner,
 * subscribes to that owner's signals and reads what the player offers. Afterwards the getters,
 * setters and player methods go through Call, which keeps two failure states: gone, which nothing
 * here takes back, and unresponsive, which an answered ping lifts. The signal handlers run from
 * the bus and only update counters and flags or defer a change notice; Await and AwaitTrack run
 * the loop until those tell what the caller waits for.
 */
#include "targets/mpris/PlayerLink.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <functional>

#include "automation/HandheldText.h"
#include "targets/mpris/ErrorRef.h"
#include "targets/mpris/MessageRef.h"

namespace mpris {

namespace {

using automation::CallStatus;

constexpr const char* kPropertiesInterface = "org.freedesktop.DBus.Properties";

// No reply is not among these: a player that hangs gets that one too.
bool IsGoneError(const sd_bus_error& error) {
    // Both errors mean that nobody on the bus holds the name any more.
    return sd_bus_error_has_name(&error, SD_BUS_ERROR_SERVICE_UNKNOWN) ||
           sd_bus_error_has_name(&error, SD_BUS_ERROR_NAME_HAS_NO_OWNER);
}

// Reads one variant holding a string, or the first string of a string array.
int ReadTextVariant(sd_bus_message* m, const char* contents, std::optional<std::string>* text) {
    // The contents are the type inside the variant, as ForEachEntry peeked it. The string read
    // points into the message, so it is copied while the message is still there.
    if (std::strcmp(contents, "s") == 0) {
        const char* s = nullptr;
        int r = sd_bus_message_enter_container(m, 'v', "s");
        if (r >= 0) {
            r = sd_bus_message_read(m, "s", &s);
        }
        if (r >= 0) {
            *text = automation::Utf8Prefix(s, PlayerLink::kMaxTextBytes);
        }
        return r < 0 ? r : sd_bus_message_exit_container(m);
    }
    if (std::strcmp(contents, "as") == 0) {
        int r = sd_bus_message_enter_container(m, 'v', "as");
        if (r >= 0) {
            r = sd_bus_message_enter_container(m, 'a', "s");
        }
        const char* s = nullptr;
        // An empty array leaves the text unset and is no error; of the artists "A" and "B" only
        // "A" is kept.
        if (r >= 0 && sd_bus_message_read(m, "s", &s) > 0) {
            *text = automation::Utf8Prefix(s, PlayerLink::kMaxTextBytes);
        }
        // The remaining strings have to be passed over, because sd-bus refuses to leave an array
        // that still has unread elements.
        while (r >= 0 && sd_bus_message_skip(m, "s") > 0) {
        }
        if (r >= 0) {
            r = sd_bus_message_exit_container(m);
        }
        return r < 0 ? r : sd_bus_message_exit_container(m);
    }
    // A value of another type is passed over and the text stays unset, so one odd entry does not
    // spoil the whole map.
    return sd_bus_message_skip(m, "v");
}

// Walks a property map (a{sv}) at the message's position: entry() gets
// each key and its value's type and reads the value, or returns 0 to have
// it skipped.
int ForEachEntry(sd_bus_message* m,
                 const std::function<int(const char* key, const char* contents)>& entry) {
    int r = sd_bus_message_enter_container(m, 'a', "{sv}");
    // Entering returns 0 at the end of the array, which ends the walk normally; a negative result
    // from any step ends it as an error.
    while (r >= 0 && (r = sd_bus_message_enter_container(m, 'e', "sv")) > 0) {
        const char* key = nullptr;
        char type = 0;
        const char* contents = nullptr;
        r = sd_bus_message_read(m, "s", &key);
        if (r >= 0) {
            // Peeking leaves the position alone: the entry handler learns, say, "s" for a title
            // and can still read the variant from its start.
            r = sd_bus_message_peek_type(m, &type, &contents);
        }
        if (r >= 0) {
            r = entry(key, contents);
        }
        // Only 0 means that the value is still unread. A handler that has read it must return more
        // than 0, or a second value would be looked for here and the walk would fail.
        if (r == 0) {
            r = sd_bus_message_skip(m, "v");
        }
        if (r >= 0) {
            r = sd_bus_message_exit_container(m);
        }
    }
    return r < 0 ? r : sd_bus_message_exit_container(m);
}

// Reads a metadata map (a{sv}) at the message's position: a track when the
// map tells more than an id, and the id is not the no-track one.
int ReadMetadata(sd_bus_message* m, std::optional<PlayerLink::TrackInfo>* track,
                 bool* hasLength = nullptr) {
    PlayerLink::TrackInfo info;
    bool any = false;
    bool noTrack = false;
    const int r = ForEachEntry(m, [&](const char* key, const char* contents) {
        // An id alone names no track (mpv's idle "/noplaylist", say).
        any = any || std::strcmp(key, "mpris:trackid") != 0;
        // Only the presence of a length matters. The value is not read, so control falls through
        // to the final return of 0 and it is skipped. The caller's flag is only ever raised, so it
        // has to start out false.
        if (std::strcmp(key, "mpris:length") == 0) {
            info.hasLength = true;
            if (hasLength != nullptr) {
                *hasLength = true;
            }
        }
        if (std::strcmp(key, "xesam:title") == 0 || std::strcmp(key, "xesam:artist") == 0) {
            const int read = ReadTextVariant(
                m, contents, std::strcmp(key, "xesam:title") == 0 ? &info.title : &info.artist);
            // Success becomes 1, whatever the reader returned, so that ForEachEntry does not take
            // the value for an unread one.
            return read < 0 ? read : 1;
        }
        // An id that is not an object path is skipped: the info then has no id from it, and the
        // no-track check does not apply.
        if (std::strcmp(key, "mpris:trackid") == 0 && std::strcmp(contents, "o") == 0) {
            const char* id = nullptr;
            const int read = sd_bus_message_read(m, "v", "o", &id);
            noTrack = read > 0 && std::strcmp(id, PlayerLink::kNoTrack) == 0;
            if (read > 0 && id != nullptr) {
                info.id = id;
            }
            return read < 0 ? read : 1;
        }
        return 0;
    });
    // This is set even when the walk broke off, so callers may use the track only if the result is
    // not negative.
    if (any && !noTrack) {
        *track = info;
    } else {
        track->reset();
    }
    return r;
}

}  // namespace

PlayerLink::PlayerLink(std::shared_ptr<BusConnection> bus, std::string name, std::string owner)
    : m_bus(std::move(bus)), m_name(std::move(name)), m_owner(std::move(owner)) {}

// The slots hold a bare pointer to this link as their handlers' context. Letting them go takes the
// handlers off the bus, so none is called for a link that no longer exists.
PlayerLink::~PlayerLink() {
    for (sd_bus_slot* slot : m_slots) {
        sd_bus_slot_unref(slot);
    }
    sd_bus_slot_unref(m_ping);
}

std::shared_ptr<PlayerLink> PlayerLink::Join(std::shared_ptr<BusConnection> bus,
                                             const std::string& busName) {
    if (!bus || !bus->IsOpen()) {
        return nullptr;
    }
    MessageRef reply;
    ErrorRef error;
    MessageRef call;
    // The well-known name is resolved to the owner's unique name, such as ":1.42". Calls and
    // signal matches then stay with this one process, even if another takes over the name later.
    if (sd_bus_message_new_method_call(bus->Bus(), &call.m, "org.freedesktop.DBus",
                                       "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                       "GetNameOwner") < 0 ||
        sd_bus_message_append(call.m, "s", busName.c_str()) < 0 ||
        bus->Call(call.m, &reply.m, &error.e) < 0) {
        return nullptr;
    }
    const char* owner = nullptr;
    if (sd_bus_message_read(reply.m, "s", &owner) < 0 || owner == nullptr) {
        return nullptr;
    }
    // The link must belong to a shared_ptr before anything is called on it, because Call uses
    // shared_from_this(). That is why subscribing and the first readings happen here and not in
    // the constructor.
    std::shared_ptr<PlayerLink> link(new PlayerLink(std::move(bus), busName, owner));
    // Subscribing comes first, so that the matches are already requested when the first readings
    // are made and a change during them can be noticed.
    link->Subscribe();
    link->Introduce();
    // Single readings may fail, since players differ in what they offer; only a player that has
    // left or does not answer is turned down.
    if (link->m_gone || link->m_unresponsive) {
        return nullptr;
    }
    return link;
}

void PlayerLink::Subscribe() {
    sd_bus* bus = m_bus->Bus();
    // Only this player's signals that the link reads: the bus drops the
    // rest before they reach the connection. Installed without waiting for
    // the bus's answer, so that nothing piles up meanwhile; without a match
    // the adapter still works, only without that event.
    auto add = [this, bus](const std::string& rule, sd_bus_message_handler_t handler) {
        sd_bus_slot* slot = nullptr;
        if (sd_bus_add_match_async(bus, &slot, rule.c_str(), handler, &PlayerLink::OnInstalled,
                                   this) >= 0 &&
            slot != nullptr) {
            // The slot is kept because the match lasts only as long as it does.
            m_slots.push_back(slot);
        }
    };
    // The sender is the unique name, so signals of other players don't fit the rule.
    const std::string from = "type='signal',sender='" + m_owner + "',path='" + kObjectPath + "',";
    // Of the property changes, those of the interfaces read.
    for (const char* interface : {kPlayerInterface, kPlaylistsInterface}) {
        // The first argument of PropertiesChanged names the interface, so matching on it keeps out
        // changes of interfaces that are not read here.
        add(from + "interface='" + kPropertiesInterface + "',member='PropertiesChanged',arg0='" +
                interface + "'",
            &PlayerLink::OnPropertiesChanged);
    }
    add(from + "interface='" + kPlaylistsInterface + "',member='PlaylistChanged'",
        &PlayerLink::OnQueueSignal);
    // A player's queue changes whole or a track at a time.
    for (const char* member : {"TrackListReplaced", "TrackAdded", "TrackRemoved"}) {
        add(from + "interface='" + kTrackListInterface + "',member='" + member + "'",
            &PlayerLink::OnQueueSignal);
    }
    // This signal comes from the bus itself, not from the player. It is asked for by unique name,
    // which disappears when the player's connection closes.
    add("type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
        "member='NameOwnerChanged',arg0='" +
            m_owner + "'",
        &PlayerLink::OnOwnerChanged);
    m_bus->Rearm();
}

int PlayerLink::OnInstalled(sd_bus_message*, void*, sd_bus_error*) {
    // A refused match only costs its event; the connection stays.
    return 0;
}

void PlayerLink::Introduce() {
    std::string identity;
    if (GetString(kRootInterface, "Identity", &identity).Succeeded() && !identity.empty()) {
        m_identity = identity;
    } else {
        // The bus name must start with kBusNamePrefix: what follows it stands in for an identity
        // that is missing or empty.
        m_identity = m_name.substr(std::strlen(kBusNamePrefix));
    }
    std::uint32_t count = 0;
    // The count itself is not used. That the property can be read is what shows the player to have
    // playlists.
    m_hasPlaylists = GetProperty(kPlaylistsInterface, "PlaylistCount", "u", [&](sd_bus_message* m) {
                         return sd_bus_message_read(m, "u", &count);
                     }).Succeeded();
    bool hasTrackList = false;
    m_hasTrackList =
        GetBool(kRootInterface, "HasTrackList", &hasTrackList).Succeeded() && hasTrackList;
    std::optional<TrackInfo> track;
    GetTrack(&track);
    // The starting point for OnPropertiesChanged, which compares later metadata with it to see a
    // track come or go. A failed reading counts as no track.
    m_hadTrack = track.has_value();
}

// The common path of the player's methods and properties. append writes the arguments and read
// takes the reply apart; either may be empty, and a negative result from either fails the call.
// Both run before this returns, so they may refer to the caller's locals.
CallStatus PlayerLink::Call(const char* interface, const char* member, const Append& append,
                            const Read& read) {
    // The wait runs the loop, and a handler there may let go of this link.
    const std::shared_ptr<PlayerLink> self = shared_from_this();
    if (m_gone || !m_bus->IsOpen()) {
        return CallStatus::Failed("The player has left the bus.");
    }
    // A hung player costs one full wait. Later calls fail here at once and send a ping instead,
    // until OnPong hears an answer.
    if (m_unresponsive) {
        ++m_refused;
        Ping();
        return CallStatus::Failed("The player does not answer.");
    }
    MessageRef call;
    MessageRef reply;
    ErrorRef error;
    int r = sd_bus_message_new_method_call(m_bus->Bus(), &call.m, m_owner.c_str(), kObjectPath,
                                           interface, member);
    if (r >= 0 && append) {
        r = append(call.m);
    }
    if (r < 0) {
        return CallStatus::Failed("The call to the player could not be made.");
    }
    r = m_bus->Call(call.m, &reply.m, &error.e);
    // Running out of time does not mean that the player is gone: it may only be busy, so the state
    // is one that a ping can lift.
    if (r == -ETIMEDOUT) {
        ++m_timedOut;
        m_unresponsive = true;
        Ping();
        return CallStatus::Failed("The player does not answer.");
    }
    if (r < 0) {
        // The bus's error may arrive before its NameOwnerChanged has been handled, so the
        // departure is noted here as well.
        if (IsGoneError(error.e)) {
            m_gone = true;
            return CallStatus::Failed("The player has left the bus.");
        }
        // The player's own words are preferred; without them r, a negative errno, supplies the
        // text.
        return CallStatus::Failed(error.e.message != nullptr ? error.e.message : std::strerror(-r));
    }
    if (read && read(reply.m) < 0) {
        return CallStatus::Failed("The player's answer could not be read.");
    }
    return CallStatus::Ok();
}

// The type is what the variant must hold: a player that answers with an integer where "d" is asked
// for makes this fail. read has to take the whole value, or the variant can't be left.
CallStatus PlayerLink::GetProperty(const char* interface, const char* property, const char* type,
                                   const Read& read) {
    return Call(
        kPropertiesInterface, "Get",
        [&](sd_bus_message* m) { return sd_bus_message_append(m, "ss", interface, property); },
        [&](sd_bus_message* m) {
            int r = sd_bus_message_enter_container(m, 'v', type);
            if (r >= 0) {
                r = read(m);
            }
            return r < 0 ? r : sd_bus_message_exit_container(m);
        });
}

CallStatus PlayerLink::SetProperty(const char* interface, const char* property, const char* type,
                                   const Append& append) {
    return Call(kPropertiesInterface, "Set",
                [&](sd_bus_message* m) {
                    int r = sd_bus_message_append(m, "ss", interface, property);
                    if (r >= 0) {
                        // Set takes its value as a variant, so append writes only the bare value
                        // between the opening and the closing of the container.
                        r = sd_bus_message_open_container(m, 'v', type);
                    }
                    if (r >= 0) {
                        r = append(m);
                    }
                    return r < 0 ? r : sd_bus_message_close_container(m);
                },
                {});
}

CallStatus PlayerLink::Player(const char* member) {
    return Call(kPlayerInterface, member, {}, {});
}

CallStatus PlayerLink::Raise() {
    return Call(kRootInterface, "Raise", {}, {});
}

// The offset is relative to the current position, in microseconds: -5000000 goes back five
// seconds.
CallStatus PlayerLink::Seek(std::int64_t offsetUs) {
    return Call(kPlayerInterface, "Seek",
                [offsetUs](sd_bus_message* m) { return sd_bus_message_append(m, "x", offsetUs); },
                {});
}

CallStatus PlayerLink::ActivatePlaylist(const std::string& path) {
    // sd-bus accepts only a valid object path for "o". An empty path, as "Now Playing" has, fails
    // in append and nothing is sent to the player.
    return Call(kPlaylistsInterface, "ActivatePlaylist",
                [&](sd_bus_message* m) { return sd_bus_message_append(m, "o", path.c_str()); }, {});
}

CallStatus PlayerLink::GetBool(const char* interface, const char* property, bool* value) {
    // sd-bus writes a boolean as an int; given the address of a bool it would write past it.
    int b = 0;
    CallStatus status = GetProperty(interface, property, "b", [&](sd_bus_message* m) {
        return sd_bus_message_read(m, "b", &b);
    });
    if (status.Succeeded()) {
        *value = b != 0;
    }
    return status;
}

CallStatus PlayerLink::GetDouble(const char* interface, const char* property, double* value) {
    return GetProperty(interface, property, "d",
                       [&](sd_bus_message* m) { return sd_bus_message_read(m, "d", value); });
}

CallStatus PlayerLink::GetString(const char* interface, const char* property, std::string* value) {
    return GetProperty(interface, property, "s", [&](sd_bus_message* m) {
        const char* s = nullptr;
        const int r = sd_bus_message_read(m, "s", &s);
        if (r >= 0 && s != nullptr) {
            *value = s;
        }
        return r;
    });
}

CallStatus PlayerLink::SetBool(const char* interface, const char* property, bool value) {
    // An int again, since that is what sd-bus takes for "b".
    const int b = value ? 1 : 0;
    return SetProperty(interface, property, "b",
                       [b](sd_bus_message* m) { return sd_bus_message_append(m, "b", b); });
}

CallStatus PlayerLink::SetDouble(const char* interface, const char* property, double value) {
    return SetProperty(interface, property, "d",
                       [value](sd_bus_message* m) { return sd_bus_message_append(m, "d", value); });
}

// Success with an empty result means that the player has no track; on failure the caller's value
// is left as it was.
CallStatus PlayerLink::GetTrack(std::optional<TrackInfo>* track) {
    std::optional<TrackInfo> read;
    bool hasLength = false;
    CallStatus status = GetProperty(kPlayerInterface, "Metadata", "a{sv}", [&](sd_bus_message* m) {
        return ReadMetadata(m, &read, &hasLength);
    });
    if (status.Succeeded()) {
        *track = std::move(read);
        // Once a length has been seen this stays true for the link. From then on a track without
        // one is taken as still loading.
        m_lengthsTold = m_lengthsTold || hasLength;
    }
    return status;
}

CallStatus PlayerLink::GetPlaylists(std::vector<PlaylistInfo>* playlists) {
    // The player's own order where it offers one, else the first it names.
    std::string order = "User";
    std::vector<std::string> orders;
    // The status is ignored on purpose: a player that does not tell its orderings leaves the list
    // empty, and "User" is asked for.
    GetProperty(kPlaylistsInterface, "Orderings", "as", [&](sd_bus_message* m) {
        int r = sd_bus_message_enter_container(m, 'a', "s");
        const char* s = nullptr;
        while (r >= 0 && (r = sd_bus_message_read(m, "s", &s)) > 0) {
            orders.emplace_back(s);
        }
        return r < 0 ? r : sd_bus_message_exit_container(m);
    });
    // "Alphabetical" and "Created" give "Alphabetical"; any list with "User" in it keeps "User".
    if (!orders.empty() && std::find(orders.begin(), orders.end(), "User") == orders.end()) {
        order = orders.front();
    }
    std::vector<PlaylistInfo> read;
    CallStatus status = Call(
        kPlaylistsInterface, "GetPlaylists",
        [&](sd_bus_message* m) {
            // Asks for up to kMaxPlaylists entries from index 0, in that order and not reversed.
            return sd_bus_message_append(m, "uusb", 0u, kMaxPlaylists, order.c_str(), 0);
        },
        [&](sd_bus_message* m) {
            int r = sd_bus_message_enter_container(m, 'a', "(oss)");
            const char* path = nullptr;
            const char* name = nullptr;
            const char* icon = nullptr;
            // The size is checked before each read, so a player that sends more than it was asked
            // for is cut off at the limit. The array may then have unread entries, which is why it
            // is not left with exit_container, as that would fail.
            while (r >= 0 && read.size() < kMaxPlaylists &&
                   (r = sd_bus_message_read(m, "(oss)", &path, &name, &icon)) > 0) {
                read.push_back({path, name});
            }
            return r;
        });
    if (status.Succeeded()) {
        *playlists = std::move(read);
    }
    return status;
}

CallStatus PlayerLink::GetActivePlaylist(std::optional<PlaylistInfo>* playlist) {
    std::optional<PlaylistInfo> read;
    CallStatus status =
        GetProperty(kPlaylistsInterface, "ActivePlaylist", "(b(oss))", [&](sd_bus_message* m) {
            int valid = 0;
            const char* path = nullptr;
            const char* name = nullptr;
            const char* icon = nullptr;
            const int r = sd_bus_message_read(m, "(b(oss))", &valid, &path, &name, &icon);
            // The flag tells whether the pair behind it means anything. When it is 0 the call
            // still succeeds, with no active playlist.
            if (r >= 0 && valid != 0 && path != nullptr && name != nullptr) {
                read = PlaylistInfo{path, name};
            }
            return r;
        });
    if (status.Succeeded()) {
        *playlist = std::move(read);
    }
    return status;
}

CallStatus PlayerLink::GetFlags(Flags* flags) {
    Flags read;
    // One GetAll brings the status and all four abilities, where single readings would take five
    // calls and could straddle a change.
    CallStatus status = Call(
        kPropertiesInterface, "GetAll",
        [](sd_bus_message* m) { return sd_bus_message_append(m, "s", kPlayerInterface); },
        [&](sd_bus_message* m) {
            // The table points into the local copy, which reaches the caller only if the whole
            // answer could be read. A property that is missing or of another type keeps its
            // default.
            const std::pair<const char*, bool*> booleans[] = {
                {"CanPlay", &read.canPlay},
                {"CanPause", &read.canPause},
                {"CanGoNext", &read.canGoNext},
                {"CanGoPrevious", &read.canGoPrevious}};
            return ForEachEntry(m, [&](const char* key, const char* contents) {
                if (std::strcmp(key, "PlaybackStatus") == 0 && std::strcmp(contents, "s") == 0) {
                    const char* text = nullptr;
                    const int r = sd_bus_message_read(m, "v", "s", &text);
                    if (r > 0 && text != nullptr) {
                        read.status = text;
                    }
                    return r < 0 ? r : 1;
                }
                for (const auto& [name, value] : booleans) {
                    if (std::strcmp(key, name) == 0 && std::strcmp(contents, "b") == 0) {
                        int b = 0;
                        const int r = sd_bus_message_read(m, "v", "b", &b);
                        *value = b != 0;
                        return r < 0 ? r : 1;
                    }
                }
                return 0;
            });
        });
    if (status.Succeeded()) {
        *flags = std::move(read);
    }
    return status;
}

CallStatus PlayerLink::GetQueueLength(std::int32_t* count) {
    // Without a track list the current track stands for the whole queue, so the length is 1 or 0.
    if (!m_hasTrackList) {
        std::optional<TrackInfo> track;
        CallStatus status = GetTrack(&track);
        if (status.Succeeded()) {
            *count = track ? 1 : 0;
        }
        return status;
    }
    std::int32_t read = 0;
    CallStatus status = GetProperty(kTrackListInterface, "Tracks", "ao", [&](sd_bus_message* m) {
        int r = sd_bus_message_enter_container(m, 'a', "o");
        // The ids are only counted, by skipping them one after another.
        while (r >= 0 && (r = sd_bus_message_skip(m, "o")) > 0) {
            ++read;
        }
        return r < 0 ? r : sd_bus_message_exit_container(m);
    });
    if (status.Succeeded()) {
        *count = read;
    }
    return status;
}

void PlayerLink::Ping() {
    // One ping at a time: ten refused calls while one is under way send no further ping.
    if (m_ping != nullptr || m_gone || !m_bus->IsOpen()) {
        return;
    }
    // Sent without waiting, so that checking on a hung player does not block the caller as the
    // timed-out call did.
    if (sd_bus_call_method_async(m_bus->Bus(), &m_ping, m_owner.c_str(), "/",
                                 "org.freedesktop.DBus.Peer", "Ping", &PlayerLink::OnPong, this,
                                 "") < 0) {
        m_ping = nullptr;
    }
    m_bus->Rearm();
}

int PlayerLink::OnPong(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* link = static_cast<PlayerLink*>(self);
    // Clearing the slot is what allows the next ping, whatever this answer was.
    sd_bus_slot_unref(link->m_ping);
    link->m_ping = nullptr;
    const sd_bus_error* error = sd_bus_message_get_error(message);
    // Any other error, such as another timeout, leaves the link unresponsive; the next refused
    // call then pings again.
    if (error == nullptr) {
        link->m_unresponsive = false;
    } else if (IsGoneError(*error)) {
        link->m_gone = true;
    }
    return 0;
}

bool PlayerLink::Await(const std::function<bool()>& done, int timeoutMs) {
    // While the bus is handling a message the loop is not run from inside it: the caller just gets
    // the condition as it stands.
    if (done() || m_gone || !m_bus->IsOpen() || m_bus->IsProcessing()) {
        return done();
    }
    // The loop may run a handler that lets go of this link meanwhile.
    const std::shared_ptr<PlayerLink> self = shared_from_this();
    m_bus->Rearm();
    // A departed player or a closed bus ends the wait early. done() is asked once more afterwards,
    // so the result tells whether the condition was met and not why the wait ended.
    m_bus->Loop().RunUntil([&] { return done() || self->m_gone || !m_bus->IsOpen(); }, timeoutMs);
    return done();
}

bool PlayerLink::AwaitTrack(const std::optional<TrackInfo>& before, std::uint64_t signalsBefore,
                            int timeoutMs) {
    // A player that tells lengths tells a track it is still loading (mpv:
    // its file name for a title) without one.
    const auto movedOn = [&](const std::optional<TrackInfo>& now) {
        // Moved means that a track came, went or differs from the one before. Both are present
        // when SameAs is asked, as the first half has then found them alike in that.
        const bool moved = now.has_value() != before.has_value() || (now && !now->SameAs(*before));
        // After a skip from "A", a player that tells lengths may first show "b.flac" without one:
        // moved, but not yet settled. "B" with a length settles it. Having no track at all settles
        // it at once.
        return moved && (!now || now->hasLength || !m_lengthsTold);
    };
    // A signal only wakes the wait for a reading: it may be a late one of
    // the skip before (mpv signals some 50 ms after it loaded a track).
    std::uint64_t seen = signalsBefore;
    // Inside a message handler Await returns immediately, so there is one reading and no
    // repetition.
    const bool canWait = !m_bus->IsProcessing();
    // The bound counts the loop's clock too: a reading waits behind whatever
    // the player sent before it, and a flooding player makes each one slow.
    const std::int64_t start = m_bus->Loop().NowMs();
    for (std::int64_t waited = 0;; waited += kReadingEveryMs) {
        std::optional<TrackInfo> now;
        if (!GetTrack(&now).Succeeded()) {
            return false;
        }
        if (movedOn(now)) {
            return true;
        }
        // The larger count holds: if the rounds add up to 200 ms but the clock says 350, then 350
        // is used.
        waited = std::max(waited, m_bus->Loop().NowMs() - start);
        if (!canWait || waited >= timeoutMs || m_gone || !m_bus->IsOpen()) {
            return false;
        }
        // Signals up to this reading are used up. Without this Await would find its condition met
        // at once in every later round, and the player would be read without a pause.
        seen = std::max(seen, m_trackSignals);
        // The wait is cut into pieces of at most kReadingEveryMs, so a player that sends no signal
        // is still read again, and the last piece does not pass the bound. Whether a signal came
        // makes no difference to what follows.
        Await([&] { return m_trackSignals > seen; },
              static_cast<int>(std::min<std::int64_t>(kReadingEveryMs, timeoutMs - waited)));
    }
}

void PlayerLink::Changed() {
    // Several changes before the deferred work runs make one notice: ten TrackAdded signals in a
    // row call the listener once.
    if (m_changePending || !m_changed) {
        return;
    }
    m_changePending = true;
    // The deferred work must not keep the link alive, nor touch it once it has been destroyed.
    std::weak_ptr<PlayerLink> weak = weak_from_this();
    m_bus->Defer([weak] {
        if (const auto link = weak.lock()) {
            // Cleared before the listener is called, so that a change which arrives while it runs
            // gets a notice of its own.
            link->m_changePending = false;
            if (!link->m_gone && link->m_changed) {
                link->m_changed();
            }
        }
    });
}

bool PlayerLink::FromPlayer(sd_bus_message* m) const {
    // The sender field carries the unique name, which is why it is compared with m_owner and not
    // with the well-known name.
    const char* sender = sd_bus_message_get_sender(m);
    return sender != nullptr && m_owner == sender;
}

int PlayerLink::OnPropertiesChanged(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* link = static_cast<PlayerLink*>(self);
    if (!link->FromPlayer(m)) {
        return 0;
    }
    ++link->m_signals;
    const char* interface = nullptr;
    // The message holds the interface, the changed values and the invalidated names, and has to be
    // read in that order.
    if (sd_bus_message_read(m, "s", &interface) < 0 || interface == nullptr) {
        return 0;
    }
    const bool playlists = std::strcmp(interface, kPlaylistsInterface) == 0;
    const bool player = std::strcmp(interface, kPlayerInterface) == 0;
    // Without a track list the queue is the current track: it changes when
    // a track comes or goes.
    const bool queue = player && !link->m_hasTrackList;
    if (!playlists && !player) {
        return 0;
    }
    bool changed = false;
    int r = ForEachEntry(m, [&](const char* key, const char* contents) {
        if (player && std::strcmp(key, "PlaybackStatus") == 0) {
            std::optional<std::string> status;
            const int read = ReadTextVariant(m, contents, &status);
            // Counted even if the text can't be read. The status is then empty, which matches none
            // of those that Transport waits for.
            ++link->m_statusSignals;
            link->m_signalledStatus = status.value_or("");
            return read < 0 ? read : 1;
        }
        if (playlists &&
            (std::strcmp(key, "PlaylistCount") == 0 || std::strcmp(key, "ActivePlaylist") == 0)) {
            changed = true;
        } else if (player && std::strcmp(key, "Metadata") == 0) {
            std::optional<TrackInfo> track;
            bool hasLength = false;
            // ReadMetadata expects to stand at the map itself, so the variant around it is opened
            // and closed here.
            int read = sd_bus_message_enter_container(m, 'v', "a{sv}");
            if (read >= 0) {
                read = ReadMetadata(m, &track, &hasLength);
            }
            if (read >= 0) {
                read = sd_bus_message_exit_container(m);
            }
            // A player that tells lengths tells a track it is still loading
            // (mpv: its file name for a title) without one.
            link->m_lengthsTold = link->m_lengthsTold || hasLength;
            // A track that is still loading does not wake AwaitTrack. Nor does an empty map once
            // lengths have been told, but the regular readings there find that the track is gone.
            if (read >= 0 && (hasLength || !link->m_lengthsTold)) {
                ++link->m_trackSignals;
            }
            // Going from one track to another leaves a queue of one as it was; only from 1 to 0 or
            // back is a change.
            if (read >= 0 && queue && track.has_value() != link->m_hadTrack) {
                link->m_hadTrack = track.has_value();
                changed = true;
            }
            return read < 0 ? read : 1;
        }
        return 0;
    });
    // Invalidated names are only named: the value has to be read anew.
    const char* name = nullptr;
    // After a failed walk the position in the message is no longer known, so the names are left
    // unread. A change already found is still passed on below.
    if (r >= 0) {
        r = sd_bus_message_enter_container(m, 'a', "s");
    }
    while (r >= 0 && (r = sd_bus_message_read(m, "s", &name)) > 0) {
        // There is no value to show whether the track is still loading, so this counts as a signal
        // and AwaitTrack's own reading decides.
        if (player && std::strcmp(name, "Metadata") == 0) {
            ++link->m_trackSignals;
        }
        if ((playlists && (std::strcmp(name, "PlaylistCount") == 0 ||
                           std::strcmp(name, "ActivePlaylist") == 0)) ||
            (queue && std::strcmp(name, "Metadata") == 0)) {
            changed = true;
        }
    }
    if (changed) {
        link->Changed();
    }
    return 0;
}

int PlayerLink::OnQueueSignal(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* link = static_cast<PlayerLink*>(self);
    // The body is not read: Changed() passes on only that something changed, not what.
    if (link->FromPlayer(m)) {
        link->Changed();
    }
    return 0;
}

int PlayerLink::OnOwnerChanged(sd_bus_message* m, void* self, sd_bus_error*) {
    auto* link = static_cast<PlayerLink*>(self);
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    // The bus may hand every link each NameOwnerChanged that one of them
    // asked for: only this player's own counts.
    if (sd_bus_message_read(m, "sss", &name, &oldOwner, &newOwner) >= 0 && name != nullptr &&
        link->m_owner == name && newOwner != nullptr && newOwner[0] == '\0') {
        // From here on Call fails without sending anything, a running Await ends, and change
        // notices still pending are dropped.
        link->m_gone = true;
    }
    return 0;
}

}  // namespace mpris
