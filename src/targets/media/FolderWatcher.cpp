/*
 * Turns inotify events into a single onChange call. WatchOrWait moves between two states: watching
 * the folder (and, for MusicTree, its subfolders), or watching a parent until the path down to it
 * exists. Ready drains the descriptor, finds the folder of an event by its watch descriptor in
 * m_folders, and adds or forgets watches as subfolders come and go. That map has to follow the
 * kernel's watches, since the path of a new subfolder is built from it.
 */
#include "targets/media/FolderWatcher.h"

#include <sys/inotify.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <system_error>

#include "targets/media/MusicFile.h"
#include "targets/media/PlaylistFile.h"

namespace media {

namespace {

// IN_CLOSE_WRITE reports a file when its writer closes it, not at each write. IN_ONLYDIR is no
// event but makes the watch fail on anything that is not a folder.
constexpr std::uint32_t kEvents =
    IN_CREATE | IN_DELETE | IN_CLOSE_WRITE | IN_MOVED_FROM | IN_MOVED_TO | IN_ATTRIB | IN_ONLYDIR;

bool IsWithin(const std::filesystem::path& path, const std::filesystem::path& folder) {
    // Compared part by part, not as text: /music/rocks is not within /music/rock, while a folder
    // is within itself.
    return std::mismatch(folder.begin(), folder.end(), path.begin(), path.end()).first ==
           folder.end();
}

}  // namespace

FolderWatcher::FolderWatcher(ui::EventLoop& loop, const std::filesystem::path& folder, Scope scope,
                             std::function<void()> onChange)
    : m_loop(loop), m_scope(scope), m_onChange(std::move(onChange)), m_folder(folder) {
    m_fd = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (m_fd < 0) {
        return;
    }
    WatchOrWait();
    if (m_folders.empty() && m_parentWatch < 0) {
        ::close(m_fd);
        m_fd = -1;
        return;
    }
    m_watch = m_loop.Watch(m_fd, ui::EventLoop::Io::Read, [this] { Ready(); });
}

bool FolderWatcher::WatchOrWait() {
    for (;;) {
        if (m_parentWatch >= 0) {
            ::inotify_rm_watch(m_fd, m_parentWatch);
            m_parentWatch = -1;
        }
        if (AddFolder(m_folder)) {
            if (m_scope == Scope::MusicTree) {
                AddSubfolders(m_folder);
            }
            return true;
        }
        std::error_code error;
        std::filesystem::path parent = m_folder.parent_path();
        while (!parent.empty() && !std::filesystem::is_directory(parent, error) &&
               parent != parent.parent_path()) {
            parent = parent.parent_path();
        }
        if (parent.empty() || std::filesystem::exists(m_folder, error)) {
            return false;  // there and not watchable, or no parent to wait on
        }
        m_parentWatch =
            ::inotify_add_watch(m_fd, parent.c_str(), IN_CREATE | IN_MOVED_TO | IN_ONLYDIR);
        if (m_parentWatch < 0) {
            return false;
        }
        // The next folder down may have come before the watch did.
        const std::filesystem::path below = m_folder.lexically_relative(parent);
        // For /srv/a/Music/new with only /srv/a there, the part below is Music. If it exists by
        // now its creation may have gone unreported, so the loop goes round and watches further
        // down.
        if (below.empty() || !std::filesystem::is_directory(parent / *below.begin(), error)) {
            return false;
        }
    }
}

FolderWatcher::~FolderWatcher() {
    if (m_fd >= 0) {
        // Unwatched before closing, so the loop is not left watching a closed descriptor number.
        m_loop.Unwatch(m_watch);
        ::close(m_fd);
    }
}

bool FolderWatcher::AddFolder(const std::filesystem::path& folder) {
    if (m_folders.size() >= kMaxFolders) {
        return false;
    }
    const int descriptor = ::inotify_add_watch(m_fd, folder.c_str(), kEvents);
    if (descriptor < 0) {
        return false;
    }
    // inotify gives the same descriptor for a folder already watched, so adding it twice only
    // replaces its path.
    m_folders[descriptor] = folder;
    return true;
}

void FolderWatcher::AddSubfolders(const std::filesystem::path& folder) {
    std::error_code error;
    // Links are not followed, as the library's scan follows none.
    for (auto it = std::filesystem::recursive_directory_iterator(
             folder, std::filesystem::directory_options::skip_permission_denied, error);
         !error && it != std::filesystem::recursive_directory_iterator(); it.increment(error)) {
        // A folder that cannot be watched is passed over; only the full limit ends the walk.
        if (it->is_directory(error) && !it->is_symlink(error) && !AddFolder(it->path()) &&
            m_folders.size() >= kMaxFolders) {
            return;
        }
    }
}

// A folder moved away or gone: its watches and those below it, whose paths
// no longer hold.
void FolderWatcher::ForgetTree(const std::filesystem::path& folder) {
    for (auto it = m_folders.begin(); it != m_folders.end();) {
        if (IsWithin(it->second, folder)) {
            ::inotify_rm_watch(m_fd, it->first);
            it = m_folders.erase(it);
        } else {
            ++it;
        }
    }
}

bool FolderWatcher::Matters(const std::filesystem::path& name) const {
    return PlaylistFile::IsPlaylistName(name) ||
           (m_scope == Scope::MusicTree && MusicFile::IsMusicName(name));
}

void FolderWatcher::Ready() {
    alignas(inotify_event) char buffer[16 * 1024];
    bool touched = false;
    for (;;) {
        const ssize_t length = ::read(m_fd, buffer, sizeof buffer);
        // The descriptor does not block: the read fails once the queue is empty.
        if (length <= 0) {
            break;
        }
        for (ssize_t offset = 0; offset < length;) {
            inotify_event event{};
            std::memcpy(&event, buffer + offset, sizeof event);
            const char* name = buffer + offset + sizeof(inotify_event);
            // The step is taken before any continue. The name is padded with zeros and len counts
            // them: a.mp3 has len 16, so the next event is 16 + 16 = 32 bytes on.
            offset += static_cast<ssize_t>(sizeof(inotify_event) + event.len);
            if ((event.mask & IN_Q_OVERFLOW) != 0) {
                touched = true;  // events were lost: anything may have changed
                continue;
            }
            if (event.wd == m_parentWatch && m_parentWatch >= 0) {
                // Something came into the parent waited on: the folder, or a
                // folder on the way to it.
                if (WatchOrWait()) {
                    touched = true;
                }
                continue;
            }
            const auto folder = m_folders.find(event.wd);
            // An event without a name concerns the watched folder itself; an unknown descriptor
            // belongs to a watch already removed.
            if (event.len == 0 || folder == m_folders.end()) {
                continue;
            }
            const std::filesystem::path file(std::string(name, ::strnlen(name, event.len)));
            if (m_scope == Scope::MusicTree && (event.mask & IN_ISDIR) != 0) {
                touched = true;  // a folder of the tree may hold music
                const std::filesystem::path path = folder->second / file;
                if ((event.mask & (IN_CREATE | IN_MOVED_TO)) != 0) {
                    AddFolder(path);
                    // Folders made inside the new one before its watch existed sent no event, so
                    // they are looked for here.
                    AddSubfolders(path);
                } else if ((event.mask & (IN_DELETE | IN_MOVED_FROM)) != 0) {
                    ForgetTree(path);
                }
            } else if (Matters(file)) {
                touched = true;
            }
        }
    }
    if (touched && m_onChange) {
        m_onChange();
    }
}

}  // namespace media
