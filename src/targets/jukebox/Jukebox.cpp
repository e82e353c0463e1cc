/*
 * Joins music folders, playback, a window and an event into one running jukebox. The constructor
 * makes a source and a watcher for each folder, then the window, and starts the first scan; later
 * folder changes arrive at Rescan, and the scans report to Rescanned, which refreshes the window
 * and fires the event. The selection is kept as ids, not as a pointer, so it can be looked up
 * again after the lists change. Once Quit has run, both scan methods return at once.
 */
#include "targets/jukebox/Jukebox.h"

#include <algorithm>

#include "itunes/ITunesIds.h"
#include "targets/jukebox/JukeboxWindow.h"

namespace jukebox {

Jukebox::Jukebox(ui::Desktop& desktop, const std::vector<std::filesystem::path>& folders,
                 const media::AudioOutput& output)
    : m_loop(desktop.Loop()), m_playback(desktop.Loop(), output) {
    std::int32_t id = 1;
    for (const auto& folder : folders) {
        // Folders /a/music and /b/jazz become source 1, "Library", and source 2, "jazz"; id still
        // has its old value here and grows on the next line.
        const std::string name = id == 1 ? "Library" : folder.filename().string();
        m_sources.push_back(std::make_unique<JukeboxSource>(id++, name, folder));
        m_watchers.push_back(std::make_unique<media::FolderWatcher>(
            desktop.Loop(), folder, media::FolderWatcher::Scope::MusicTree, [this] { Rescan(); }));
    }
    m_window = std::make_unique<JukeboxWindow>(*this);
    m_window->Create(desktop);
    m_playback.onChange = [this] { m_window->RefreshPlayback(); };
    // The folders are read on the loop's worker; the window shows them as
    // they come.
    Rescan();
}

Jukebox::~Jukebox() {
    // Playback outlives the window here, so its callback is cut first; a late change would
    // otherwise reach a destroyed window.
    m_playback.onChange = nullptr;
    m_window.reset();
}

const JukeboxSource* Jukebox::FindSource(std::int32_t sourceId) const {
    for (const auto& source : m_sources) {
        if (source->Id() == sourceId) {
            return source.get();
        }
    }
    return nullptr;
}

const JukeboxPlaylist* Jukebox::FindPlaylist(const PlaylistId& id) const {
    const JukeboxSource* source = FindSource(id.first);
    return source != nullptr ? source->Find(id.second) : nullptr;
}

std::int32_t Jukebox::PlayerState() const {
    switch (m_playback.State()) {
        case media::PlayState::Playing:
        case media::PlayState::Transitioning:
            return itunes::kPlayerPlaying;
        case media::PlayState::ScanForward:
            return itunes::kPlayerFastForward;
        case media::PlayState::ScanReverse:
            return itunes::kPlayerRewind;
        default:
            return itunes::kPlayerStopped;
    }
}

void Jukebox::Select(const PlaylistId& id) {
    const JukeboxPlaylist* playlist = FindPlaylist(id);
    // Selecting the shown playlist again returns here, so it does not interrupt the music.
    if (playlist == nullptr || m_selected == id) {
        return;
    }
    m_selected = id;
    m_playback.Stop();
    m_playback.SetPlaylist(playlist->content);
    m_window->Refresh();
}

void Jukebox::Rescan() {
    if (m_quit) {
        return;
    }
    for (const auto& source : m_sources) {
        // Each source reports separately, so the window need not wait for the slowest folder.
        source->ScanInBackground(m_loop, [this] { Rescanned(); });
    }
}

bool Jukebox::IsScanning() const {
    return std::any_of(m_sources.begin(), m_sources.end(),
                       [](const auto& source) { return source->GetLibrary().IsScanning(); });
}

void Jukebox::Rescanned() {
    if (m_quit) {
        return;
    }
    // A shown playlist whose file went is shown no more.
    if (m_selected && FindPlaylist(*m_selected) == nullptr) {
        m_selected.reset();
        m_playback.Stop();
        m_playback.SetPlaylist(nullptr);
    }
    m_window->Refresh();
    Changed();
}

void Jukebox::Changed() {
    const automation::Variant ignored[2];
    try {
        m_events.Fire(1, ignored);
    } catch (const automation::AutomationError&) {
        // A sink that refuses the event is its own business; the jukebox goes on.
    }
}

void Jukebox::Quit() {
    if (m_quit) {
        return;
    }
    // Set before the teardown, so that a scan reporting late finds it and leaves the window alone.
    m_quit = true;
    m_watchers.clear();
    m_events = automation::ConnectionPoint();  // the sinks are let go
    m_playback.Stop();
    m_playback.SetPlaylist(nullptr);
    // Only the window on screen goes; the object lives until the destructor, which keeps Window()
    // valid.
    m_window->DestroyWindow();
}

}  // namespace jukebox
