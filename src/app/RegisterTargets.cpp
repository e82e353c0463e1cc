#include "app/RegisterTargets.h"

#include "automation/ObjectRegistry.h"
#include "targets/jukebox/JukeboxProgram.h"
#include "targets/mpris/BusConnection.h"
#include "targets/mpris/JukeboxChooser.h"
#include "targets/mpris/PlayerPublisher.h"
#include "targets/player/PlayerProgram.h"
#include "targets/slideshow/SlideShowProgram.h"
#include "ui/Desktop.h"
#include "ui/SettingsStore.h"

namespace {

// What is the same either way: the slide show program and the media player.
void RegisterPrograms(automation::ObjectRegistry& registry, ui::Desktop& desktop,
                      player::PlayerProgram::ControlHook playerHook = {}) {
    slideshow::SlideShowProgram::Install(registry, desktop);
    player::PlayerProgram::Install(registry, desktop, std::move(playerHook));
}

}  // namespace

// One line per application. A name that nothing registers fails to create,
// exactly as when the application is not installed.
void RegisterTargets(automation::ObjectRegistry& registry, ui::Desktop& desktop) {
    RegisterPrograms(registry, desktop);
    jukebox::JukeboxProgram::Install(registry, desktop);
}

// Each player published on the desktop's bus has a connection of its own:
// the interfaces of one player fill a connection's one object path.
void RegisterTargets(automation::ObjectRegistry& registry, ui::Desktop& desktop,
                     SettingsStore& settings) {
    RegisterPrograms(registry, desktop, mpris::PlayerPublisher::Hook([&desktop] {
                         return mpris::BusConnection::OpenSession(desktop.Loop());
                     }));
    mpris::JukeboxChooser::Install(registry, desktop, [&settings] {
        return settings.GetProfileString(SettingsStore::kOptions, mpris::JukeboxChooser::kSetting,
                                         "");
    });
}
