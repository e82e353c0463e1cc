#pragma once

#include <filesystem>
#include <functional>

#include "ui/EventLoop.h"

namespace media {

// Tells when a playlist file of a folder appears, changes or goes: an
// inotify descriptor the event loop watches. One call of onChange per batch
// of events that touched a playlist file. A folder that does not exist is
// not watched.
class FolderWatcher {
public:
    FolderWatcher(ui::EventLoop& loop, const std::filesystem::path& folder,
                  std::function<void()> onChange);
    ~FolderWatcher();
    FolderWatcher(const FolderWatcher&) = delete;
    FolderWatcher& operator=(const FolderWatcher&) = delete;

    bool IsWatching() const { return m_watchDescriptor >= 0; }

private:
    void Ready();

    ui::EventLoop& m_loop;
    std::function<void()> m_onChange;
    int m_fd = -1;
    int m_watchDescriptor = -1;
    ui::EventLoop::WatchId m_watch = 0;
};

}  // namespace media
