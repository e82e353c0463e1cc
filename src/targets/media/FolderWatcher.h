#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <map>

#include "ui/EventLoop.h"

namespace media {

// Tells when a file that a library reads appears, changes or goes: an
// inotify descriptor the event loop watches. One call of onChange per batch
// of events that touched such a file. A folder that does not exist yet is
// waited for: its nearest existing parent is watched until it appears, and
// its appearance counts as a change.
class FolderWatcher {
public:
    enum class Scope {
        PlaylistFiles,  // the playlist files of the folder itself
        MusicTree,      // playlist and music files anywhere below it, and its subfolders
    };
    // Beyond this many folders of a tree the deeper ones go unwatched.
    static constexpr std::size_t kMaxFolders = 4096;

    FolderWatcher(ui::EventLoop& loop, const std::filesystem::path& folder, Scope scope,
                  std::function<void()> onChange);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    // The folder itself is watched (it exists).
    bool IsWatching() const { return !m_folders.empty(); }

private:
    void Ready();
    // Watches the folder if it exists now, else its nearest existing parent;
    // true once the folder itself is watched.
    bool WatchOrWait();
    bool AddFolder(const std::filesystem::path& folder);
    void AddSubfolders(const std::filesystem::path& folder);
    void ForgetTree(const std::filesystem::path& folder);
    bool Matters(const std::filesystem::path& name) const;

    ui::EventLoop& m_loop;
    Scope m_scope;
    std::function<void()> m_onChange;
    int m_fd = -1;
    std::map<int, std::filesystem::path> m_folders;  // by watch descriptor
    ui::EventLoop::WatchId m_watch = 0;
    std::filesystem::path m_folder;
    int m_parentWatch = -1;  // the parent waited on, while the folder is missing
};

}  // namespace media
