#include "app/RegisterTargets.h"

#include "automation/ObjectRegistry.h"
#include "targets/slideshow/SlideShowProgram.h"
#include "ui/Desktop.h"

void RegisterTargets(automation::ObjectRegistry& registry, ui::Desktop& desktop) {
    // One line per application as it arrives; until then every creation
    // fails, exactly as when the application is not installed.
    (void)registry;
    (void)desktop;
    slideshow::SlideShowProgram::Install(registry, desktop);
}
