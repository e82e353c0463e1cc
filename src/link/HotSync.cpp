/*
 * Switches HotSync's serial communication off and on again through an API library that each call
 * loads for itself. The caller's flag is the only state carried from one call to the other.
 */
#include "link/HotSync.h"

#include <cstdint>

#include "link/HotSyncLibrary.h"

namespace {

constexpr std::int32_t kSerialStatus = 0;  // the only status type used
constexpr std::uint32_t kCommOff = 0;
constexpr std::uint32_t kCommOn = 1;

}  // namespace

void SuspendHotSync(SettingsStore& userStore, bool& bHotSyncSuspended) {
    const HotSyncLibrary library(userStore);
    if (!library.Usable() || library.HsSetCommStatus() == nullptr ||
        library.HsGetCommStatus() == nullptr) {
        return;
    }
    std::uint32_t status = 0;
    // Both calls report success with 0. The status is read first, so communication that was
    // already off never sets the flag.
    if (library.HsGetCommStatus()(kSerialStatus, &status) == 0 && status == kCommOn &&
        library.HsSetCommStatus()(kSerialStatus, kCommOff) == 0) {
        bHotSyncSuspended = true;
    }
}

void RestoreHotSync(SettingsStore& userStore, bool& bHotSyncSuspended) {
    if (!bHotSyncSuspended) {
        return;
    }
    const HotSyncLibrary library(userStore);
    if (library.Usable() && library.HsSetCommStatus() != nullptr &&
        library.HsSetCommStatus()(kSerialStatus, kCommOn) == 0) {
        bHotSyncSuspended = false;
    }
}
