#pragma once

namespace automation {

// What the thread does while an outgoing automation call waits for the
// application: after how long a pending call counts as delayed, and whether
// the platform may show its server-busy or not-responding dialog. The
// initial values are the platform's own; start-up adjusts them.
struct MessageFilter {
    int pendingDelayMs = 8000;
    bool busyDialog = true;
    bool notRespondingDialog = true;
};

}  // namespace automation
