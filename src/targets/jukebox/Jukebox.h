#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "automation/ConnectionPoint.h"
#include "targets/jukebox/JukeboxSource.h"
#include "targets/media/AudioOutput.h"
#include "targets/media/FolderWatcher.h"
#include "targets/media/Playback.h"
#include "ui/Desktop.h"

namespace jukebox {

class JukeboxWindow;

// One running jukebox: its sources, the playlist its window shows (the one
// that plays), playback, its window and its database-changed event.
class Jukebox {
public:
    // A playlist by its source id and playlist id.
    using PlaylistId = std::pair<std::int32_t, std::int32_t>;

    // The first folder is the library; each further one is a source of its own.
    Jukebox(ui::Desktop& desktop, const std::vector<std::filesystem::path>& folders,
            const media::AudioOutput& output);
    ~Jukebox();
    Jukebox(const Jukebox&) = delete;
    Jukebox& operator=(const Jukebox&) = delete;

    const std::vector<std::unique_ptr<JukeboxSource>>& Sources() const { return m_sources; }
    const JukeboxSource* FindSource(std::int32_t sourceId) const;
    const JukeboxPlaylist* FindPlaylist(const PlaylistId& id) const;

    // The shown playlist; showing another one stops and makes it current.
    const std::optional<PlaylistId>& Selected() const { return m_selected; }
    void Select(const PlaylistId& id);

    media::Playback& Player() { return m_playback; }
    // 0 stopped (or paused), 1 playing, 2 fast forwarding, 3 rewinding.
    std::int32_t PlayerState() const;
    const media::Playback& Player() const { return m_playback; }
    automation::ConnectionPoint& Events() { return m_events; }
    JukeboxWindow& Window() { return *m_window; }

    // Reads every folder again on the loop's worker; the window and the
    // event's sinks hear of each change of the lists as it comes.
    void Rescan();
    // Whether a folder is being read now.
    bool IsScanning() const;

    // Closes the window and ends playback; the program then starts anew.
    void Quit();
    bool HasQuit() const { return m_quit; }

private:
    void Rescanned();
    void Changed();

    ui::EventLoop& m_loop;
    std::vector<std::unique_ptr<JukeboxSource>> m_sources;
    std::vector<std::unique_ptr<media::FolderWatcher>> m_watchers;
    media::Playback m_playback;
    automation::ConnectionPoint m_events;
    std::optional<PlaylistId> m_selected;
    std::unique_ptr<JukeboxWindow> m_window;
    bool m_quit = false;
};

}  // namespace jukebox
