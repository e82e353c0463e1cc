/*
 * Shows the jukebox's playlists, playing song and tracks, and turns the user's choices into calls
 * on the jukebox and its player. Create makes the controls without sizes, Layout places them and
 * Refresh fills them; after that the timer repeats only the playback half. Playback state is read
 * anew from the player at each refresh. Two members tie the controls to the data: m_entries
 * matches the combo box row by row, and m_listed is the playlist whose rows the track list holds.
 */
#include "targets/jukebox/JukeboxWindow.h"

#include <algorithm>
#include <array>

#include "resources/DialogTemplate.h"
#include "resources/ResourceIds.h"
#include "targets/jukebox/Jukebox.h"
#include "targets/media/PlaybackText.h"
#include "ui/RedrawOff.h"

namespace jukebox {

namespace {

constexpr int kMargin = 8;
constexpr int kRowHeight = 26;
constexpr int kButtonWidth = 96;
// Room for the playing song and a few rows of its playlist at once.
constexpr ui::Rect kOpeningRect{0, 0, 760, 560};

// The transport buttons, left to right.
enum Transport { kPrevious, kRewind, kPlay, kPause, kForward, kNext, kStop, kTransportCount };
struct ButtonFace {
    const char* text;  // also the name assistive tools give it
    const char* icon;  // the desktop theme's
};
// In the order of Transport: entry i becomes the button with id kFirstButtonId + i, and OnCommand
// turns that id back into the enumerator, so the two lists must change together.
constexpr std::array<ButtonFace, kTransportCount> kTransport = {{
    {"Previous", "media-skip-backward"},
    {"Rewind", "media-seek-backward"},
    {"Play", "media-playback-start"},
    {"Pause", "media-playback-pause"},
    {"Fast forward", "media-seek-forward"},
    {"Next", "media-skip-forward"},
    {"Stop", "media-playback-stop"},
}};
constexpr int kTimeColumnWidth = 60;

}  // namespace

// Done in this body, while the child controls are still alive and virtual calls still reach this
// class; once the base destructor runs, neither holds.
JukeboxWindow::~JukeboxWindow() {
    DestroyWindow();
}

void JukeboxWindow::Create(ui::Desktop& desktop) {
    ui::FrameWindow::Create(desktop, kTitle, resources::IDR_MAINFRAME);
    using resources::ControlKind;
    m_playlists.Create(*this, {kPlaylistsId, ControlKind::ComboBox, "", 0, 0, 0, 0,
                               resources::cs::TabStop | resources::cs::VScroll});
    m_now.Create(*this, kFirstNowPlayingId);
    m_tracks.Create(
        *this, {kTracksId, ControlKind::ListView, "Tracks", 0, 0, 0, 0, resources::cs::TabStop});
    m_tracks.SetColumns({{"Title", 0}, {"Artist", 0}, {"Album", 0}, {"Time", kTimeColumnWidth}});
    // Made before the Layout call below, which shares the width among the buttons it finds in
    // m_buttons. Their ids run from 10 to 16, clear of the now-playing controls that start at 40.
    for (int i = 0; i < kTransportCount; ++i) {
        const ButtonFace& transport = kTransport[static_cast<std::size_t>(i)];
        auto button = std::make_unique<ui::Button>();
        button->Create(*this, {kFirstButtonId + i, ControlKind::PushButton, transport.text, 0, 0, 0,
                               0, resources::cs::TabStop});
        button->SetIconName(transport.icon);
        m_buttons.push_back(std::move(button));
    }
    MoveWindow(kOpeningRect);
    Layout();
    Refresh();
    // Made hidden: its client shows, minimises or restores it, so starting
    // the jukebox never takes the focus from the window the user is in.
    SetTimer(kRefreshTimer, kRefreshMs);
}

// Stacks four bands from top to bottom: playlists, playing song, tracks, buttons. In a client 560
// high the song starts at 42 and takes 560 * 9 / 20 = 252, the tracks start at 302 and end at 518,
// and the buttons start at 526.
void JukeboxWindow::Layout() {
    const ui::Rect client = GetClientRect();
    const int width = std::max(0, client.Width() - 2 * kMargin);
    m_playlists.MoveWindow({kMargin, kMargin, kMargin + width, kMargin + kRowHeight});
    const int nowTop = 2 * kMargin + kRowHeight;
    // Close to half the height: the playing song reads from a distance in
    // full screen, and the list keeps a few rows in a window.
    const int nowHeight = std::clamp(client.Height() * 9 / 20, 140, 540);
    m_now.Layout({kMargin, nowTop, kMargin + width, nowTop + nowHeight});
    const int tracksTop = nowTop + nowHeight + kMargin;
    const int buttonsTop = std::max(tracksTop, client.Height() - kMargin - kRowHeight);
    m_tracks.MoveWindow({kMargin, tracksTop, kMargin + width, buttonsTop - kMargin});
    // All of them on the window, narrower where it is narrow.
    const int count = static_cast<int>(m_buttons.size());
    const int gap = kMargin / 2;
    // Seven buttons leave six gaps of 4: a width of 744 gives (744 - 24) / 7 = 102, held to 96,
    // while a width of 384 gives 51. The count is tested first because it is the divisor.
    const int buttonWidth =
        count > 0 ? std::clamp((width - (count - 1) * gap) / count, 0, kButtonWidth) : 0;
    int left = kMargin;
    for (auto& button : m_buttons) {
        button->MoveWindow({left, buttonsTop, left + buttonWidth, buttonsTop + kRowHeight});
        left += buttonWidth + gap;
    }
}

// Rebuilds the combo box and m_entries together, one entry for each row in the same order, since
// OnCommand finds the chosen playlist by its row number alone.
void JukeboxWindow::FillPlaylists() {
    int selected = ui::ComboBox::kError;
    {
        const ui::RedrawOff redrawOff(m_playlists);
        m_playlists.ResetContent();
        m_entries.clear();
        for (const auto& source : m_jukebox.Sources()) {
            for (const JukeboxPlaylist& playlist : source->Playlists()) {
                const int index =
                    m_playlists.AddString(source->Name() + ": " + playlist.content->name);
                m_entries.push_back({source->Id(), playlist.id});
                if (m_jukebox.Selected() == Jukebox::PlaylistId{source->Id(), playlist.id}) {
                    selected = index;
                }
            }
        }
    }
    // Still kError when the jukebox's selection matches none of the listed playlists.
    m_playlists.SetCurSel(selected);
}

void JukeboxWindow::FillTracks() {
    const media::Playback& playback = m_jukebox.Player();
    const auto& playlist = playback.CurrentPlaylist();
    // Runs at each timer tick, so the rows are rebuilt only for another playlist object. Comparing
    // pointers is enough because a playlist does not change once made, and holding m_listed keeps
    // its address from being used again.
    if (playlist != m_listed) {
        m_listed = playlist;
        std::vector<ui::ListView::Row> rows;
        if (playlist) {
            // Cut from the end only, so a row's number is also the track's index in the playlist,
            // as PlayAt needs it.
            const std::size_t shown = std::min(playlist->tracks.size(), kShownTracks);
            rows.reserve(shown);
            for (std::size_t i = 0; i < shown; ++i) {
                const media::Track& track = playlist->tracks[i];
                rows.push_back({track.name, track.author, track.album,
                                track.lengthMs > 0 ? media::PlaybackText::Clock(track.lengthMs)
                                                   : std::string()});
            }
        }
        m_tracks.SetRows(std::move(rows));
    }
    // Set even when the rows stayed, because the playing track moves on within the same playlist.
    const std::optional<std::size_t> current = playback.CurrentIndex();
    m_tracks.SetMarked(current ? static_cast<int>(*current) : ui::ListView::kNone);
}

// Sources with nothing to tell are skipped and the line break goes before each later note, so the
// text has no blank lines between notes and none at its end.
std::string JukeboxWindow::LibraryNotes() const {
    std::string notes;
    for (const auto& source : m_jukebox.Sources()) {
        const std::string note = source->GetLibrary().Notes();
        if (!note.empty()) {
            notes += (notes.empty() ? "" : "\n") + note;
        }
    }
    return notes;
}

void JukeboxWindow::Refresh() {
    if (!Exists()) {
        return;
    }
    FillPlaylists();
    RefreshPlayback();
}

void JukeboxWindow::RefreshPlayback() {
    if (Exists()) {
        FillTracks();
        m_now.Show(m_jukebox.Player(), LibraryNotes());
    }
}

bool JukeboxWindow::OnMessage(const ui::Message& message, ui::LRESULT& result) {
    switch (message.message) {
        case ui::WM_SIZE:
            Layout();
            result = 0;
            return true;
        case ui::WM_TIMER:
            RefreshPlayback();
            result = 0;
            return true;
        case ui::WM_CLOSE:
            // The jukebox keeps running; only Quit ends it.
            ShowWindow(ui::SW_MINIMIZE);
            result = 0;
            return true;
        case ui::WM_COMMAND:
            OnCommand(ui::LoWord(message.wParam), ui::HiWord(message.wParam));
            result = 0;
            return true;
        case ui::WM_NOTIFY:
            // An activation without a selected row is ignored: the negative index would turn into
            // a huge one in the cast to size_t.
            if (static_cast<int>(message.wParam) == kTracksId &&
                message.lParam == ui::LVN_ITEMACTIVATE && m_tracks.GetCurSel() >= 0) {
                m_jukebox.Player().PlayAt(static_cast<std::size_t>(m_tracks.GetCurSel()));
                RefreshPlayback();
            }
            result = 0;
            return true;
        default:
            return ui::FrameWindow::OnMessage(message, result);
    }
}

// Commands come from the combo box or a transport button. The player's new state is not drawn
// here; the timer's RefreshPlayback shows it at its next tick.
void JukeboxWindow::OnCommand(int id, int code) {
    media::Playback& playback = m_jukebox.Player();
    if (id == kPlaylistsId) {
        const int index = m_playlists.GetCurSel();
        // The box sends other codes too, and only a changed selection may select a playlist. The
        // range check covers a box with no selection, whose index is negative.
        if (code == ui::CBN_SELCHANGE && index >= 0 &&
            static_cast<std::size_t>(index) < m_entries.size()) {
            const Entry& entry = m_entries[static_cast<std::size_t>(index)];
            m_jukebox.Select({entry.source, entry.playlist});
        }
        return;
    }
    // Id 12 gives 2, which is kPlay; ids outside the row of buttons fall to the default and do
    // nothing.
    switch (id - kFirstButtonId) {
        case kPrevious:
            playback.Previous();
            break;
        case kRewind:
            playback.FastReverse();
            break;
        case kPlay:
            playback.Play();
            break;
        case kPause:
            playback.Pause();
            break;
        case kForward:
            playback.FastForward();
            break;
        case kNext:
            playback.Next();
            break;
        case kStop:
            playback.Stop();
            break;
        default:
            break;
    }
}

}  // namespace jukebox
