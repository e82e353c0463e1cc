#pragma once

namespace automation {
class ObjectRegistry;
}
namespace ui {
class Desktop;
}

// Fills the registry with the outside applications that this platform
// provides, each under its ProgID or class id. The desktop is where their
// windows appear.
void RegisterTargets(automation::ObjectRegistry& registry, ui::Desktop& desktop);
