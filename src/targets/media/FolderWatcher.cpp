#include "targets/media/FolderWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <cstring>

#include "targets/media/PlaylistFile.h"

namespace media {

FolderWatcher::FolderWatcher(ui::EventLoop& loop, const std::filesystem::path& folder,
                             std::function<void()> onChange)
    : m_loop(loop), m_onChange(std::move(onChange)) {
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        return;
    }
    m_watchDescriptor = ::inotify_add_watch(m_fd, folder.c_str(),
                                            IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_MOVED_FROM |
                                                IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR);
    if (m_watchDescriptor < 0) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_watch = m_loop.Watch(m_fd, ui::EventLoop::Io::Read, [this] { Ready(); });
}

FolderWatcher::~FolderWatcher() {
    if (m_fd >= 0) {
        m_loop.Unwatch(m_watch);
        ::close(m_fd);
    }
}

void FolderWatcher::Ready() {
    alignas(inotify_event) char buffer[16 * 1024];
    bool touched = false;
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        if (length <= 0) {
            break;
        }
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* name = buffer + offset + sizeof(inotify_event);
            if (event.len > 0 && PlaylistFile::IsPlaylistName(std::filesystem::path(
                                     std::string(name, ::strnlen(name, event.len))))) {
                touched = true;
            }
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
        }
    }
    if (touched && m_onChange) {
        m_onChange();
    }
}

}  // namespace media
