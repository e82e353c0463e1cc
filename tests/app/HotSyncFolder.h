#pragma once

#include <string>

#include "support/TempFolder.h"

// A HotSync manager installed in a temporary folder: a copy of the stand-in
// library, its serial-communication status and its log of calls.
class HotSyncFolder {
public:
    HotSyncFolder();

    std::string Path() const { return m_folder.Path().string(); }
    // "1" (on; also when the manager has never been told) or "0".
    std::string CommStatus() const;
    void SetCommStatus(const std::string& status) const;
    // The calls since the last look, one a line ("HsCheckApiStatus", ...).
    std::string TakeCalls() const;

private:
    fixtures::TempFolder m_folder;
};
