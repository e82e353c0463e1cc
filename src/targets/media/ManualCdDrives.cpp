#include "targets/media/ManualCdDrives.h"

namespace media {

ManualCdDrives::ManualCdDrives(int driveCount) {
    for (int i = 0; i < driveCount; ++i) {
        CdDrive drive;
        drive.name = "sr" + std::to_string(i);
        // A path under a file can never exist: playing a track of this
        // drive never reaches a real one.
        drive.device = "/dev/null/" + drive.name;
        m_drives.push_back(drive);
    }
}

void ManualCdDrives::Insert(int drive, const std::vector<std::string>& trackNames) {
    CdDrive& target = m_drives.at(static_cast<std::size_t>(drive));
    target.hasDisc = true;
    target.tracks.clear();
    for (std::size_t i = 0; i < trackNames.size(); ++i) {
        Track track;
        track.name = trackNames[i];
        track.uri = "cdda://" + target.device + "#" + std::to_string(i + 1);
        target.tracks.push_back(track);
    }
    NotifyChange(drive);
}

void ManualCdDrives::Eject(int drive) {
    CdDrive& target = m_drives.at(static_cast<std::size_t>(drive));
    target.hasDisc = false;
    target.tracks.clear();
    NotifyChange(drive);
}

}  // namespace media
