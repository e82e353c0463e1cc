#include "targets/player/PlayerInstance.h"

#include <iostream>

#include "automation/FullScreenWindow.h"
#include "targets/player/PlayerView.h"

namespace player {

PlayerInstance::PlayerInstance(ui::Desktop& desktop, const std::filesystem::path& musicFolder,
                               std::shared_ptr<media::CdDrives> drives,
                               const media::AudioOutput& output, std::shared_ptr<CallLog> log)
    : m_desktop(desktop),
      m_log(std::move(log)),
      m_library(musicFolder),
      m_drives(std::move(drives)),
      m_playback(desktop.Loop(), output),
      m_watcher(desktop.Loop(), musicFolder, media::FolderWatcher::Scope::PlaylistFiles,
                [this] { ScanLibrary(); }) {
    ScanLibrary();
    m_drivesSubscription = m_drives->Subscribe([this](int drive) {
        const automation::Variant args[] = {automation::Variant(std::int32_t{drive})};
        Fire(kCdromMediaChange, args);
    });
    m_playback.onChange = [this] { RefreshView(); };
}

void PlayerInstance::ScanLibrary() {
    // Read on the loop's worker; the lists change, and the event goes out,
    // on the loop's thread as they come.
    m_library.ScanInBackground(m_desktop.Loop(), [this] { Fire(kPlaylistCollectionChange); });
}

PlayerInstance::~PlayerInstance() {
    // The drives are shared and can outlive this instance, while the callback captures this; left
    // subscribed, it would run on a destroyed object.
    m_drives->Unsubscribe(m_drivesSubscription);
    // The members are still to be destroyed after this body, and a change reported by playback
    // meanwhile must not reach the view.
    m_playback.onChange = nullptr;
}

std::shared_ptr<const media::Playlist> PlayerInstance::DiscPlaylist(std::size_t drive) {
    const std::vector<media::CdDrive> drives = m_drives->Drives();
    auto playlist = std::make_shared<media::Playlist>();
    // A drive number past the end gives an empty, unnamed playlist, not null: with one drive, 0 is
    // filled in and 1 is not.
    if (drive < drives.size()) {
        playlist->name = "Audio CD (" + drives[drive].name + ")";
        playlist->tracks = drives[drive].tracks;
    }
    return playlist;
}

ui::Window* PlayerInstance::Frame() const {
    ui::Window* view = View();
    // The search starts at the view's parent and the nearest full-screen frame wins.
    for (ui::Window* window = view != nullptr ? view->GetParent() : nullptr; window != nullptr;
         window = window->GetParent()) {
        if (dynamic_cast<automation::FullScreenWindow*>(window) != nullptr) {
            return window;
        }
    }
    return nullptr;
}

void PlayerInstance::SetFullScreen(bool fullScreen) {
    // The flag is stored even without a frame, so FullScreen() reports what was asked for.
    m_fullScreen = fullScreen;
    if (auto* frame = dynamic_cast<automation::FullScreenWindow*>(Frame())) {
        frame->SetFullScreen(fullScreen);
    }
}

bool PlayerInstance::RaiseFrame() {
    ui::Window* frame = Frame();
    // Whether the window shows is the page's to say: a hidden one stays so.
    if (frame == nullptr || !frame->IsWindowVisible()) {
        return false;
    }
    // Restoring just a minimised window leaves a maximised one at its size.
    if (frame->GetShowState() == ui::ShowState::Minimized) {
        frame->ShowWindow(ui::SW_RESTORE);
    }
    frame->BringWindowToTop();
    return true;
}

ui::Window* PlayerInstance::View() const {
    std::shared_ptr<ui::Window*> anchor = m_view.lock();
    return anchor ? *anchor : nullptr;
}

void PlayerInstance::Fire(int dispid, std::span<const automation::Variant> args) {
    // Events come from the event loop: a sink's failure has no caller to go
    // to, so it is reported here instead of unwinding into the loop.
    try {
        m_events.Fire(dispid, args);
    } catch (const automation::AutomationError& error) {
        std::cerr << "deskwand: a player event sink failed on event " << dispid << ": "
                  << error.Description() << "\n";
    }
}

void PlayerInstance::RefreshView() {
    if (auto* view = dynamic_cast<PlayerView*>(View())) {
        view->Refresh();
    }
}

}  // namespace player
