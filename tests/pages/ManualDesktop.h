#pragma once

#include "ui/Desktop.h"
#include "ui/ManualEventLoop.h"
#include "ui/RecordingHost.h"

// The desktop of the logic tests: time and posted messages move only when
// the test says, message boxes are recorded.
struct ManualDesktop {
    ui::ManualEventLoop loop;
    ui::RecordingHost host;
    ui::Desktop desktop{loop, host};
};
