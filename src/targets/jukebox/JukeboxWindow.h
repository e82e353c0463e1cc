#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "targets/media/NowPlaying.h"
#include "ui/Button.h"
#include "ui/ComboBox.h"
#include "ui/FrameWindow.h"
#include "ui/ListView.h"

namespace jukebox {

class Jukebox;

// The jukebox's browser window: the playlists of every source to choose
// from, what plays (cover, title, artist, progress), the chosen playlist's
// tracks in columns with the playing one marked (a double-click or Enter
// plays one), and the transport buttons.
class JukeboxWindow : public ui::FrameWindow {
public:
    static constexpr const char* kTitle = "Deskwand Jukebox";
    static constexpr int kPlaylistsId = 1;
    static constexpr int kTracksId = 2;
    static constexpr int kFirstButtonId = 10;
    static constexpr int kFirstNowPlayingId = 40;
    static constexpr std::uintptr_t kRefreshTimer = 1;
    static constexpr unsigned kRefreshMs = 500;
    // The most tracks the window lists at once.
    static constexpr std::size_t kShownTracks = 200;

    explicit JukeboxWindow(Jukebox& jukebox) : m_jukebox(jukebox) {}
    ~JukeboxWindow() override;

    void Create(ui::Desktop& desktop);
    // Shows the sources' playlists, the selection and playback as they are now.
    void Refresh();
    // Shows playback as it is now; the playlists change only with the
    // sources or the selection.
    void RefreshPlayback();

    const ui::ListView& Tracks() const { return m_tracks; }
    const media::NowPlaying& Now() const { return m_now; }
    const ui::Button& TransportButton(std::size_t index) const { return *m_buttons.at(index); }

    bool OnMessage(const ui::Message& message, ui::LRESULT& result) override;

private:
    struct Entry {
        std::int32_t source;
        std::int32_t playlist;
    };
    void Layout();
    void FillPlaylists();
    void OnCommand(int id, int code);
    void FillTracks();
    // What every source's folder tells of itself, a line each.
    std::string LibraryNotes() const;

    Jukebox& m_jukebox;
    ui::ComboBox m_playlists;
    media::NowPlaying m_now;
    ui::ListView m_tracks;
    std::shared_ptr<const media::Playlist> m_listed;
    std::vector<std::unique_ptr<ui::Button>> m_buttons;
    std::vector<Entry> m_entries;
};

}  // namespace jukebox
