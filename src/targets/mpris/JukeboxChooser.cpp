#include "targets/mpris/JukeboxChooser.h"

#include <algorithm>
#include <string_view>

#include "itunes/ITunesIds.h"
#include "targets/mpris/ErrorRef.h"
#include "targets/mpris/JukeboxPublisher.h"
#include "targets/mpris/MessageRef.h"
#include "targets/mpris/MprisApplication.h"

namespace mpris {

JukeboxChooser::JukeboxChooser(jukebox::JukeboxProgram& builtin, SettingReader setting,
                               BusOpener openBus)
    : m_builtin(builtin), m_setting(std::move(setting)), m_openBus(std::move(openBus)) {}

JukeboxChooser::~JukeboxChooser() = default;

void JukeboxChooser::Register(automation::ObjectRegistry& registry) {
    registry.Register(itunes::kProgId, itunes::kClassId, [this] { return CreateApplication(); });
}

void JukeboxChooser::Install(automation::ObjectRegistry& registry, ui::Desktop& desktop,
                             SettingReader setting) {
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
    if (!m_busOpened) {
        m_busOpened = true;
        m_bus = m_openBus ? m_openBus() : nullptr;
    }
    return m_bus;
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
        while (r >= 0 && (r = sd_bus_message_read(reply.m, "s", &name)) > 0) {
            const std::string_view found(name);
            if (found.starts_with(kMprisPrefix) && !found.starts_with(kOwnPrefix)) {
                names.emplace_back(name);
            }
        }
    }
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
    // A player running more than once adds ".instance<pid>" to its name.
    const std::string wanted = kMprisPrefix + setting;
    for (const std::string& name : names) {
        if (name == wanted || name.starts_with(wanted + ".")) {
            return name;
        }
    }
    return {};
}

automation::DispatchRef JukeboxChooser::CreateApplication() {
    const std::string setting = m_setting ? m_setting() : std::string();
    if (setting != kBuiltin && Bus()) {
        const std::string name = ChoosePlayer(setting);
        if (!name.empty()) {
            if (auto player = PlayerLink::Join(m_bus, name)) {
                m_lastPlayer = player;
                return std::make_shared<MprisApplication>(
                    std::make_shared<MprisJukebox>(std::move(player)));
            }
        }
    }
    return Builtin();
}

automation::DispatchRef JukeboxChooser::Builtin() {
    automation::DispatchRef application = m_builtin.CreateApplication();
    const auto jukebox = std::dynamic_pointer_cast<itunes::IiTunes>(application);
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
