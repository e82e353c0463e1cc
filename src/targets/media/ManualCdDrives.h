#pragma once

#include <string>
#include <vector>

#include "targets/media/CdDrives.h"

namespace media {

// Drives that a test loads and empties: no device is opened, and their
// tracks name a device that cannot exist. A change is told to the listeners
// at once, as the kernel's drives tell it on their next look.
class ManualCdDrives : public CdDrives {
public:
    explicit ManualCdDrives(int driveCount = 1);

    std::vector<CdDrive> Drives() override { return m_drives; }

    // A disc with these tracks, by name.
    void Insert(int drive, const std::vector<std::string>& trackNames);
    void Eject(int drive);

private:
    std::vector<CdDrive> m_drives;
};

}  // namespace media
