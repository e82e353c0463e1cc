#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "targets/media/CdDrives.h"
#include "targets/media/IntervalTimer.h"

namespace media {

// The machine's optical drives as the kernel lists them, with the audio
// tracks of a disc read from its table of contents. Discs are looked for
// every kPollMs; a disc that came or went is told to the listeners.
class KernelCdDrives : public CdDrives {
public:
    static constexpr int kPollMs = 2000;
    static constexpr int kMaxDrives = 16;

    // `info` is the kernel's list of drives (/proc/sys/dev/cdrom/info).
    KernelCdDrives(ui::EventLoop& loop, std::filesystem::path info);

    std::vector<CdDrive> Drives() override { return m_drives; }

    // The names after "drive name:" in the kernel's list, sorted.
    static std::vector<std::string> DriveNames(const std::string& infoText);

private:
    void Look();
    static CdDrive ReadDrive(const std::string& name);

    std::filesystem::path m_info;
    std::vector<CdDrive> m_drives;
    IntervalTimer m_poll;
};

}  // namespace media
