#pragma once

#include <memory>

class SettingsStore;
namespace automation {
class ObjectRegistry;
}
namespace ui {
class Desktop;
class PreviewSource;
}  // namespace ui

// Fills the registry with the outside applications that this platform
// provides, each under its ProgID or class id. The desktop is where their
// windows appear. Returns the slide show program's previews, for a link
// that shows them.
std::shared_ptr<ui::PreviewSource> RegisterTargets(automation::ObjectRegistry& registry,
                                                   ui::Desktop& desktop);
// The same, with the jukebox chosen at each creation by the setting
// JukeboxPlayer of the store: a player on the session bus or Deskwand's own.
std::shared_ptr<ui::PreviewSource> RegisterTargets(automation::ObjectRegistry& registry,
                                                   ui::Desktop& desktop, SettingsStore& settings);
