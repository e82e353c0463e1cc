#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "automation/ObjectRegistry.h"
#include "targets/jukebox/JukeboxProgram.h"
#include "targets/mpris/BusConnection.h"
#include "targets/mpris/PlayerLink.h"

namespace mpris {

class JukeboxPublisher;
class MprisJukebox;

// Chooses, at each creation of the jukebox's application object, which
// jukebox answers: an MPRIS player on the session bus or Deskwand's own,
// by the setting JukeboxPlayer. Deskwand's own is published on the bus
// while it runs. When a player the setting takes comes onto the bus while
// the last jukebox made is Deskwand's own or a player that left, that
// jukebox fires its quitting event, so that its user creates one again.
class JukeboxChooser {
public:
    static constexpr const char* kSetting = "JukeboxPlayer";
    static constexpr const char* kBuiltin = "builtin";
    static constexpr const char* kMprisPrefix = PlayerLink::kBusNamePrefix;
    // Deskwand's own players: never chosen.
    static constexpr const char* kOwnPrefix = "org.mpris.MediaPlayer2.deskwand_";

    using SettingReader = std::function<std::string()>;
    // The bus, or null when there is none; asked once, at the first creation.
    using BusOpener = std::function<std::shared_ptr<BusConnection>()>;

    // The program must outlive the chooser.
    JukeboxChooser(jukebox::JukeboxProgram& builtin, SettingReader setting, BusOpener openBus);
    ~JukeboxChooser();
    JukeboxChooser(const JukeboxChooser&) = delete;
    JukeboxChooser& operator=(const JukeboxChooser&) = delete;

    // Registers the chooser, which must outlive the registry's use of it,
    // under the jukebox's ProgID and class id.
    void Register(automation::ObjectRegistry& registry);
    // Registers a chooser of its own over Deskwand's jukebox of the user's
    // music folders and the user's session bus.
    static void Install(automation::ObjectRegistry& registry, ui::Desktop& desktop,
                        SettingReader setting);

    automation::DispatchRef CreateApplication();

    // The bus name of the player that the setting names and that runs, or
    // empty: empty setting = the first other player by name; "builtin" = none.
    std::string ChoosePlayer(const std::string& setting);
    // Whether the setting takes the player of that bus name.
    static bool Takes(const std::string& setting, const std::string& busName);
    // The MPRIS players on the bus but Deskwand's own, by name.
    std::vector<std::string> PlayerNames();

    // The side doors.
    const std::shared_ptr<BusConnection>& Bus();
    JukeboxPublisher* Publisher() const { return m_publisher.get(); }
    // The player of the last MPRIS jukebox made, while it is in use.
    std::shared_ptr<PlayerLink> LastPlayer() const { return m_lastPlayer.lock(); }

private:
    automation::DispatchRef Builtin();
    void WatchArrivals();
    static int OnNameOwnerChanged(sd_bus_message* message, void* self, sd_bus_error*);
    void Arrived(const std::string& busName);

    jukebox::JukeboxProgram& m_builtin;
    SettingReader m_setting;
    BusOpener m_openBus;
    bool m_busOpened = false;
    std::shared_ptr<BusConnection> m_bus;
    std::unique_ptr<JukeboxPublisher> m_publisher;
    std::weak_ptr<PlayerLink> m_lastPlayer;
    // The last jukebox made: a player's, or Deskwand's own when that is null
    // and m_lastBuiltin holds.
    std::weak_ptr<MprisJukebox> m_lastJukebox;
    bool m_lastBuiltin = false;
    sd_bus_slot* m_arrivals = nullptr;
    // Tells a deferred reaction whether the chooser is still there.
    std::shared_ptr<int> m_present = std::make_shared<int>(0);
};

}  // namespace mpris
