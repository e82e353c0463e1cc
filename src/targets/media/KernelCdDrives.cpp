/*
 * Lists the machine's optical drives and keeps their disc state current by polling. The
 * constructor takes the drive names from the kernel's list and reads each drive once; after that
 * the timer calls Look, which reads them again and notifies listeners of differences. The set of
 * drives stays fixed after construction, so the index given to listeners keeps meaning the same
 * drive.
 */
#include "targets/media/KernelCdDrives.h"

#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <fstream>
#include <sstream>

namespace media {

namespace {

constexpr int kFramesPerSecond = 75;

std::string ReadSmallFile(const std::filesystem::path& path) {
    // The kernel's file reports size 0: read it, bounded.
    std::ifstream in(path);
    std::string text(64 * 1024, '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    // Cut to what was really read; a file that cannot be opened gives empty text and thus no
    // drives.
    text.resize(static_cast<std::size_t>(in.gcount()));
    return text;
}

// A drive counts as unchanged when disc presence and the number of audio tracks agree.
bool SameDiscs(const std::vector<CdDrive>& a, const CdDrive& b, std::size_t index) {
    return index < a.size() && a[index].hasDisc == b.hasDisc &&
           a[index].tracks.size() == b.tracks.size();
}

}  // namespace

KernelCdDrives::KernelCdDrives(ui::EventLoop& loop, std::filesystem::path info)
    : m_info(std::move(info)), m_poll(loop, [this] { Look(); }) {
    for (const std::string& name : DriveNames(ReadSmallFile(m_info))) {
        m_drives.push_back(ReadDrive(name));
    }
    // With no drives the timer stays idle.
    if (!m_drives.empty()) {
        m_poll.Start(kPollMs);
    }
}

// A line such as "drive name: sr1 sr0" gives sr0 and sr1; other lines are skipped, and reading
// stops at kMaxDrives names.
std::vector<std::string> KernelCdDrives::DriveNames(const std::string& infoText) {
    std::vector<std::string> names;
    std::istringstream lines(infoText);
    std::string line;
    while (std::getline(lines, line)) {
        const std::string key = "drive name:";
        if (!line.starts_with(key)) {
            continue;
        }
        std::istringstream words(line.substr(key.size()));
        std::string name;
        while (words >> name && names.size() < kMaxDrives) {
            // A name is a device under /dev: no path of its own.
            if (name.find('/') == std::string::npos && name != "." && name != "..") {
                names.push_back(name);
            }
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

void KernelCdDrives::Look() {
    for (std::size_t i = 0; i < m_drives.size(); ++i) {
        CdDrive now = ReadDrive(m_drives[i].name);
        if (!SameDiscs(m_drives, now, i)) {
            // Stored before the listeners are told, so one that calls Drives() sees the new state.
            m_drives[i] = std::move(now);
            NotifyChange(static_cast<int>(i));
        }
    }
}

CdDrive KernelCdDrives::ReadDrive(const std::string& name) {
    CdDrive drive;
    drive.name = name;
    drive.device = "/dev/" + name;
    struct stat info {};
    // A drive that is missing or is no block device is returned as one without a disc.
    if (::stat(drive.device.c_str(), &info) != 0 || !S_ISBLK(info.st_mode)) {
        return drive;
    }
    // O_NONBLOCK lets the open succeed with an empty tray, so the status can be asked for.
    const int fd = ::open(drive.device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        return drive;
    }
    cdrom_tochdr header{};
    if (::ioctl(fd, CDROM_DRIVE_STATUS, CDSL_CURRENT) == CDS_DISC_OK &&
        ::ioctl(fd, CDROMREADTOCHDR, &header) == 0) {
        drive.hasDisc = true;
        std::vector<int> starts;
        std::vector<bool> audio;
        // Goes one step past the last track to read the lead-out, whose start marks where the last
        // track ends.
        for (int track = header.cdth_trk0; track <= header.cdth_trk1 + 1; ++track) {
            cdrom_tocentry entry{};
            entry.cdte_track = static_cast<__u8>(track > header.cdth_trk1 ? CDROM_LEADOUT : track);
            entry.cdte_format = CDROM_LBA;
            if (::ioctl(fd, CDROMREADTOCENTRY, &entry) != 0) {
                // The entries read so far still serve: the last of them then only marks the end of
                // the one before.
                break;
            }
            starts.push_back(entry.cdte_addr.lba);
            audio.push_back((entry.cdte_ctrl & CDROM_DATA_TRACK) == 0);
        }
        // Data tracks stay in starts because their position ends the track before; they are left
        // out here, and numbers still follow the disc.
        for (std::size_t i = 0; i + 1 < starts.size(); ++i) {
            if (!audio[i]) {
                continue;
            }
            const int number = header.cdth_trk0 + static_cast<int>(i);
            Track track;
            track.name = "Track " + std::to_string(number);
            track.uri = "cdda://" + drive.device + "#" + std::to_string(number);
            // Start positions are in frames, 75 to a second: a track from 150 to 13650 has 13500
            // frames, or 180000 ms. The cast comes first so the product does not overflow an int.
            track.lengthMs =
                static_cast<std::int64_t>(starts[i + 1] - starts[i]) * 1000 / kFramesPerSecond;
            drive.tracks.push_back(track);
        }
    }
    ::close(fd);
    return drive;
}

}  // namespace media
