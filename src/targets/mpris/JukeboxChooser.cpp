/*
 * Decides at each creation whether an MPRIS player or the built-in jukebox answers, and remembers
 * which it was. CreateApplication reads the setting, asks the bus for player names and joins the
 * chosen one; when any of that yields nothing, Builtin answers and is published on the bus.
 * Opening the bus also installs a match for new players, whose signal leads through a deferred
 * task to Arrived. Arrived compares the newcomer with the remembered jukebox and may fire its
 * quitting event. The jukeboxes are remembered by weak pointers, so the chooser does not keep them
 * alive.
 */
#include "targets/mpris/JukeboxChooser.h"

#include <algorithm>
#include <string_view>

#include "itunes/ITunesIds.h"
#include "targets/jukebox/Jukebox.h"
#include "targets/mpris/ErrorRef.h"
#include "targets/mpris/JukeboxPublisher.h"
#include "targets/mpris/MessageRef.h"
#include "targets/mpris/MprisApplication.h"

namespace mpris {

JukeboxChooser::JukeboxChooser(jukebox::JukeboxProgram& builtin, SettingReader setting,
                               BusOpener openBus)
    : m_builtin(builtin), m_setting(std::move(setting)), m_openBus(std::move(openBus)) {}

JukeboxChooser::~JukeboxChooser() {
    // The match holds a raw pointer to the chooser, so it goes first, while m_bus is still there.
    // Tasks already deferred are stopped by m_present instead.
    sd_bus_slot_unref(m_arrivals);
}

void JukeboxChooser::Register(automation::ObjectRegistry& registry) {
    registry.Register(itunes::kProgId, itunes::kClassId, [this] { return CreateApplication(); });
}

void JukeboxChooser::Install(automation::ObjectRegistry& registry, ui::Desktop& desktop,
                             SettingReader setting) {
    // The registered function shares ownership of this pair, so both live as long as the registry
    // keeps it. The program is declared first because the chooser refers to it and must be
    // destroyed before it. The desktop is held by reference and must outlive them.
    struct Owned {
        jukebox::JukeboxProgram program;
        JukeboxChooser chooser;
        Owned(ui::Desktop& d, SettingReader s)
            : program(d, jukebox::JukeboxProgram::UserFolders()),
              chooser(program, std::move(s),
                      [&d] { return BusConnection::OpenSession(d.Loop()); }) {}
    };
    auto owned = std::make_shared<Owned>(desktop, std::move(setting));
    registry.Register(itunes::kProgId, itunes::kClassId,
                      [owned] { return owned->chooser.CreateApplication(); });
}

const std::shared_ptr<BusConnection>& JukeboxChooser::Bus() {
    // The flag is set whatever the outcome, so a missing bus is not looked for again at each
    // creation.
    if (!m_busOpened) {
        m_busOpened = true;
        m_bus = m_openBus ? m_openBus() : nullptr;
        WatchArrivals();
    }
    return m_bus;
}

void JukeboxChooser::WatchArrivals() {
    if (!m_bus || !m_bus->IsOpen()) {
        return;
    }
    const std::string rule =
        "type='signal',sender='org.freedesktop.DBus',interface='org.freedesktop.DBus',"
        "member='NameOwnerChanged',arg0namespace='org.mpris.MediaPlayer2'";
    // Installed without waiting, as the player's own matches are; without it
    // a player that comes later is only joined at the next start.
    const auto installed = [](sd_bus_message*, void*, sd_bus_error*) { return 0; };
    if (sd_bus_add_match_async(m_bus->Bus(), &m_arrivals, rule.c_str(),
                               &JukeboxChooser::OnNameOwnerChanged, installed, this) < 0) {
        m_arrivals = nullptr;
    }
    // The match request may still be queued in sd-bus, and only Rearm makes the loop watch for the
    // chance to write it.
    m_bus->Rearm();
}

int JukeboxChooser::OnNameOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*) {
    auto* chooser = static_cast<JukeboxChooser*>(self);
    const char* name = nullptr;
    const char* oldOwner = nullptr;
    const char* newOwner = nullptr;
    if (sd_bus_message_read(message, "sss", &name, &oldOwner, &newOwner) < 0 || name == nullptr ||
        newOwner == nullptr || newOwner[0] == '\0') {
        return 0;  // only a player that comes can be joined
    }
    // After the wake's other messages: a player that left meanwhile has been
    // told so by then.
    std::string busName(name);
    // The name is copied because the message's strings do not outlive the handler. The task may
    // run after the chooser is destroyed, so it tests the weak pointer before it touches anything.
    chooser->m_bus->Defer([chooser, present = std::weak_ptr<int>(chooser->m_present), busName] {
        if (present.lock()) {
            chooser->Arrived(busName);
        }
    });
    return 0;
}

void JukeboxChooser::Arrived(const std::string& busName) {
    // The setting is read afresh, so a change since the last creation counts. Takes does not rule
    // out the chooser's own published name, hence the separate test.
    if (std::string_view(busName).starts_with(kOwnPrefix) ||
        !Takes(m_setting ? m_setting() : std::string(), busName)) {
        return;
    }
    // The jukebox is held while its sinks hear of it.
    std::shared_ptr<void> held;
    automation::ConnectionPoint* events = nullptr;
    if (const std::shared_ptr<MprisJukebox> player = m_lastJukebox.lock()) {
        if (!player->Player().IsGone() || player->IsLetGo()) {
            return;  // the joined player still answers, or nobody holds it
        }
        events = &player->Events();
        held = player;
    } else if (const std::shared_ptr<jukebox::Jukebox> own = m_builtin.Running();
               own && m_lastBuiltin) {
        events = &own->Events();
        held = own;
    }
    if (events == nullptr) {
        return;
    }
    // Told once: the next creation chooses again.
    m_lastJukebox.reset();
    // Both marks are cleared before the event fires: a sink may create a new application at once,
    // and clearing them afterwards would wipe out what that creation noted.
    m_lastBuiltin = false;
    try {
        events->Fire(itunes::kOnQuittingEvent);
    } catch (const std::exception&) {
        // A sink that refuses the event does not stop the bus.
    }
}

std::vector<std::string> JukeboxChooser::PlayerNames() {
    std::vector<std::string> names;
    const auto& bus = Bus();
    if (!bus || !bus->IsOpen()) {
        return names;
    }
    MessageRef call;
    MessageRef reply;
    ErrorRef error;
    if (sd_bus_message_new_method_call(bus->Bus(), &call.m, "org.freedesktop.DBus",
                                       "/org/freedesktop/DBus", "org.freedesktop.DBus",
                                       "ListNames") >= 0 &&
        bus->Call(call.m, &reply.m, &error.e) >= 0) {
        int r = sd_bus_message_enter_container(reply.m, 'a', "s");
        const char* name = nullptr;
        // The read gives 0 at the end of the array and a negative value on failure; names read
        // before a failure are kept. A failed call gives an empty list.
        while (r >= 0 && (r = sd_bus_message_read(reply.m, "s", &name)) > 0) {
            const std::string_view found(name);
            if (found.starts_with(kMprisPrefix) && !found.starts_with(kOwnPrefix)) {
                names.emplace_back(name);
            }
        }
    }
    // The bus promises no order; sorting makes the choice for an empty setting the same each time
    // the same players run.
    std::sort(names.begin(), names.end());
    return names;
}

std::string JukeboxChooser::ChoosePlayer(const std::string& setting) {
    if (setting == kBuiltin) {
        return {};
    }
    const std::vector<std::string> names = PlayerNames();
    if (setting.empty()) {
        return names.empty() ? std::string() : names.front();
    }
    for (const std::string& name : names) {
        if (Takes(setting, name)) {
            return name;
        }
    }
    return {};
}

bool JukeboxChooser::Takes(const std::string& setting, const std::string& busName) {
    if (setting == kBuiltin || !busName.starts_with(kMprisPrefix)) {
        return false;
    }
    if (setting.empty()) {
        return true;
    }
    // A player running more than once adds ".instance<pid>" to its name.
    const std::string wanted = kMprisPrefix + setting;
    // The dot keeps longer names apart: the setting "abc" takes the names ending in "abc" and
    // "abc.instance12", but not "abcd".
    return busName == wanted || busName.starts_with(wanted + ".");
}

automation::DispatchRef JukeboxChooser::CreateApplication() {
    const std::string setting = m_setting ? m_setting() : std::string();
    if (setting != kBuiltin && Bus()) {
        const std::string name = ChoosePlayer(setting);
        if (!name.empty()) {
            // The player may have left since the names were listed; a null link falls through to
            // the built-in jukebox.
            if (auto player = PlayerLink::Join(m_bus, name)) {
                m_lastPlayer = player;
                auto jukebox = std::make_shared<MprisJukebox>(std::move(player));
                m_lastJukebox = jukebox;
                m_lastBuiltin = false;
                return std::make_shared<MprisApplication>(std::move(jukebox));
            }
        }
    }
    m_lastJukebox.reset();
    m_lastBuiltin = true;
    return Builtin();
}

automation::DispatchRef JukeboxChooser::Builtin() {
    automation::DispatchRef application = m_builtin.CreateApplication();
    const auto jukebox = std::dynamic_pointer_cast<itunes::IiTunes>(application);
    // The bus is asked for here even when the setting is "builtin", since publishing needs it too.
    // A publisher that still serves is kept over further creations; one that no longer does is
    // destroyed before its successor is built, as both use the same bus name.
    if (jukebox && Bus() && (!m_publisher || !m_publisher->IsServing())) {
        // Its own application object, so that the page's Quit ends the
        // publishing too (every call then fails).
        m_publisher.reset();
        auto own = std::dynamic_pointer_cast<itunes::IiTunes>(m_builtin.CreateApplication());
        if (own) {
            m_publisher =
                std::make_unique<JukeboxPublisher>(m_bus, std::move(own), m_builtin.Running());
        }
    }
    return application;
}

}  // namespace mpris
