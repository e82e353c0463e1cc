#include "app/RegisterTargets.h"

#include "automation/ObjectRegistry.h"
#include "targets/slideshow/SlideShowProgram.h"
#include "ui/Desktop.h"

// One line per application. A name that nothing registers fails to create,
// exactly as when the application is not installed.
void RegisterTargets(automation::ObjectRegistry& registry, ui::Desktop& desktop) {
    slideshow::SlideShowProgram::Install(registry, desktop);
}
