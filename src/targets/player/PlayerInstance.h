#pragma once

#include <filesystem>
#include <memory>

#include "automation/ConnectionPoint.h"
#include "targets/media/CdDrives.h"
#include "targets/media/FolderWatcher.h"
#include "targets/media/Library.h"
#include "targets/media/Playback.h"
#include "targets/player/CallLog.h"
#include "ui/Desktop.h"
#include "ui/Window.h"

namespace player {

// One player control, from its creation to its release: its library, its
// discs, its playback, its events and its view. Every object it hands out
// shares it.
class PlayerInstance {
public:
    static constexpr int kCdromMediaChange = 5701;
    static constexpr int kPlaylistCollectionChange = 5810;

    PlayerInstance(ui::Desktop& desktop, const std::filesystem::path& musicFolder,
                   std::shared_ptr<media::CdDrives> drives, const media::AudioOutput& output,
                   std::shared_ptr<CallLog> log);
    ~PlayerInstance();
    PlayerInstance(const PlayerInstance&) = delete;
    PlayerInstance& operator=(const PlayerInstance&) = delete;

    CallLog& Log() { return *m_log; }
    ui::Desktop& GetDesktop() { return m_desktop; }
    media::Library& GetLibrary() { return m_library; }
    media::Playback& GetPlayback() { return m_playback; }
    media::CdDrives& Drives() { return *m_drives; }
    automation::ConnectionPoint& Events() { return m_events; }

    // A drive's disc as a playlist: its audio tracks, none without a disc.
    std::shared_ptr<const media::Playlist> DiscPlaylist(std::size_t drive);

    bool AutoStart() const { return m_autoStart; }
    void SetAutoStart(bool autoStart) { m_autoStart = autoStart; }
    bool FullScreen() const { return m_fullScreen; }
    // Puts the window that holds the view full screen or back.
    void SetFullScreen(bool fullScreen);
    // Brings the window that holds the view to the front, restored from
    // minimised; false while it is hidden or there is none.
    bool RaiseFrame();

    // The view the host shows: refreshed on every change of playback.
    void AttachView(ui::Window& view) { m_view = view.GetHandle(); }
    ui::Window* View() const;

private:
    // The window that holds the view (a full-screen frame), or null.
    ui::Window* Frame() const;
    void Fire(int dispid, std::span<const automation::Variant> args = {});
    void RefreshView();
    void ScanLibrary();

    ui::Desktop& m_desktop;
    std::shared_ptr<CallLog> m_log;
    media::Library m_library;
    std::shared_ptr<media::CdDrives> m_drives;
    int m_drivesSubscription = 0;
    media::Playback m_playback;
    automation::ConnectionPoint m_events;
    media::FolderWatcher m_watcher;
    ui::Window::Handle m_view;
    bool m_autoStart = true;
    bool m_fullScreen = false;
};

}  // namespace player
