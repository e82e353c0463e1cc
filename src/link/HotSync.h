#pragma once

class SettingsStore;

// HotSync coexistence around the serial link. userStore is the per-user
// store that holds the HotSync manager's key; bHotSyncSuspended is the main
// window's m_bHotSyncSuspended. Both operations are silent and every
// failure leaves HotSync and the flag as they were.

// Before the serial port is opened: switches HotSync's serial communication
// off if it is on, and then sets the flag.
void SuspendHotSync(SettingsStore& userStore, bool& bHotSyncSuspended);

// After the serial port has been closed: switches it on again if this
// program switched it off, and then clears the flag.
void RestoreHotSync(SettingsStore& userStore, bool& bHotSyncSuspended);
