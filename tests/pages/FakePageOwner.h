#pragma once

#include "pages/ManualDesktop.h"
#include "pages/RecordingPageOwner.h"

// A recording owner on its own manual desktop; the desktop comes first so
// that it is there when the main window is created.
class FakePageOwner final : public ManualDesktop, public RecordingPageOwner {
public:
    FakePageOwner() : RecordingPageOwner(desktop) {}
};
