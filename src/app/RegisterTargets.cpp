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
std::shared_ptr<ui::PreviewSource> RegisterPrograms(
    automation::ObjectRegistry& registry, ui::Desktop& desktop,
    player::PlayerProgram::ControlHook playerHook = {}) {
    const std::shared_ptr<slideshow::SlideShowProgram> slides =
        slideshow::SlideShowProgram::Install(registry, desktop);
    player::PlayerProgram::Install(registry, desktop, std::move(playerHook));
    return {slides, &slides->Previews()};
}

}  // namespace

// One line per application. A name that nothing registers fails to create,
// exactly as when the application is not installed.
std::shared_ptr<ui::PreviewSource> RegisterTargets(automation::ObjectRegistry& registry,
                                                   ui::Desktop& desktop) {
    std::shared_ptr<ui::PreviewSource> previews = RegisterPrograms(registry, desktop);
    jukebox::JukeboxProgram::Install(registry, desktop);
    return previews;
}

// Each player published on the desktop's bus has a connection of its own:
// the interfaces of one player fill a connection's one object path.
std::shared_ptr<ui::PreviewSource> RegisterTargets(automation::ObjectRegistry& registry,
                                                   ui::Desktop& desktop, SettingsStore& settings) {
    std::shared_ptr<ui::PreviewSource> previews =
        RegisterPrograms(registry, desktop, mpris::PlayerPublisher::Hook([&desktop] {
                             return mpris::BusConnection::OpenSession(desktop.Loop());
                         }));
    mpris::JukeboxChooser::Install(registry, desktop, [&settings] {
        return settings.GetProfileString(SettingsStore::kOptions, mpris::JukeboxChooser::kSetting,
                                         "");
    });
    return previews;
}
