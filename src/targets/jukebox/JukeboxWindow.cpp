/*
 * Shows the jukebox's state and turns user input into calls on it. Create builds the controls,
 * places and fills them, then starts a timer. From then on OnMessage drives everything: a size
 * change runs Layout, a timer tick rewrites only the track text, and a command goes to OnCommand,
 * which selects a playlist or works the playback. The window keeps no playback state of its own;
 * m_entries merely ties each combo box row to its source and playlist ids.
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
constexpr int kButtonWidth = 56;

// The transport buttons, left to right.
enum Transport { kPrevious, kRewind, kPlay, kPause, kForward, kNext, kStop, kTransportCount };
// Indexed by Transport, so the texts must stay in the enum's order. The same numbers, added to
// kFirstButtonId, become the button ids.
constexpr std::array<const char*, kTransportCount> kButtonTexts = {"|<<", "<<",  "Play", "Pause",
                                                                   ">>",  ">>|", "Stop"};

}  // namespace

// Destroys the window while the controls, m_entries and this class's OnMessage still exist; by the
// time the base destructor runs they are gone.
JukeboxWindow::~JukeboxWindow() {
    DestroyWindow();
}

void JukeboxWindow::Create(ui::Desktop& desktop) {
    ui::FrameWindow::Create(desktop, kTitle, resources::IDR_MAINFRAME);
    using resources::ControlKind;
    m_playlists.Create(*this, {kPlaylistsId, ControlKind::ComboBox, "", 0, 0, 0, 0,
                               resources::cs::TabStop | resources::cs::VScroll});
    m_tracks.Create(*this,
                    {kTracksId, ControlKind::Static, "", 0, 0, 0, 0, resources::cs::MultiLine});
    // Ids run from 10 for kPrevious to 16 for kStop; OnCommand subtracts kFirstButtonId to get the
    // Transport value back.
    for (int i = 0; i < kTransportCount; ++i) {
        auto button = std::make_unique<ui::Button>();
        button->Create(
            *this, {kFirstButtonId + i, ControlKind::PushButton,
                    kButtonTexts[static_cast<std::size_t>(i)], 0, 0, 0, 0, resources::cs::TabStop});
        m_buttons.push_back(std::move(button));
    }
    // The controls were created with zero size, so they need a first Layout before they can be
    // seen.
    Layout();
    Refresh();
    // Made hidden: its client shows, minimises or restores it, so starting
    // the jukebox never takes the focus from the window the user is in.
    SetTimer(kRefreshTimer, kRefreshMs);
}

// Puts the combo box at the top, the buttons at the bottom and the track text between them. A
// client area of 640 by 480 gives a width of 624, the combo box from 8 to 34, the buttons from 446
// to 472 and the text from 42 to 438.
void JukeboxWindow::Layout() {
    const ui::Rect client = GetClientRect();
    const int width = std::max(0, client.Width() - 2 * kMargin);
    m_playlists.MoveWindow({kMargin, kMargin, kMargin + width, kMargin + kRowHeight});
    const int buttonsTop =
        std::max(2 * kMargin + kRowHeight, client.Height() - kMargin - kRowHeight);
    m_tracks.MoveWindow({kMargin, 2 * kMargin + kRowHeight, kMargin + width, buttonsTop - kMargin});
    int left = kMargin;
    for (auto& button : m_buttons) {
        button->MoveWindow({left, buttonsTop, left + kButtonWidth, buttonsTop + kRowHeight});
        // Each step is 56 + 4 = 60, so the buttons start at 8, 68, 128 and so on.
        left += kButtonWidth + kMargin / 2;
    }
}

// Rebuilds the combo box and m_entries in the same order. They must stay in step, because
// OnCommand uses the row number as an index into m_entries.
void JukeboxWindow::FillPlaylists() {
    // Stays kError when nothing is selected or when the selected playlist is no longer listed.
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
    m_playlists.SetCurSel(selected);
}

// Builds a heading for the current track, then any note, then the list of tracks. Without a
// playlist only the prompt is returned.
std::string JukeboxWindow::TracksText() const {
    const media::Playback& playback = m_jukebox.Player();
    const auto& playlist = playback.CurrentPlaylist();
    if (!playlist) {
        return "Choose a playlist.";
    }
    const std::optional<std::size_t> current = playback.CurrentIndex();
    std::string text;
    if (const media::Track* track = playback.CurrentTrack()) {
        text = track->name + (track->author.empty() ? "" : " - " + track->author) + "\n" +
               media::PlaybackText::State(playback.State()) + " " +
               media::PlaybackText::Clock(playback.PositionMs()) + " / " +
               media::PlaybackText::Clock(playback.LengthMs()) + "\n";
    }
    if (!playback.Note().empty()) {
        text += playback.Note() + "\n";
    }
    text += "\n";
    // With 250 tracks, 200 are listed and the last line says 50 more. A current track beyond the
    // first 200 appears in the heading but has no mark in the list.
    const std::size_t shown = std::min(playlist->tracks.size(), kShownTracks);
    for (std::size_t i = 0; i < shown; ++i) {
        const media::Track& track = playlist->tracks[i];
        // An empty current equals no index, so no line is marked then.
        text += (current == i ? "> " : "  ") + track.name +
                (track.author.empty() ? "" : " - " + track.author) + "\n";
    }
    if (playlist->tracks.size() > shown) {
        text += "  ... " + std::to_string(playlist->tracks.size() - shown) + " more\n";
    }
    return text;
}

void JukeboxWindow::Refresh() {
    // Without a window there are no controls to fill, so a call before Create does nothing.
    if (!Exists()) {
        return;
    }
    FillPlaylists();
    RefreshPlayback();
}

void JukeboxWindow::RefreshPlayback() {
    if (Exists()) {
        m_tracks.SetWindowText(TracksText());
    }
}

bool JukeboxWindow::OnMessage(const ui::Message& message, ui::LRESULT& result) {
    switch (message.message) {
        case ui::WM_SIZE:
            Layout();
            result = 0;
            return true;
        case ui::WM_TIMER:
            // Leaves the combo box alone: a full Refresh would empty and refill it every 500 ms,
            // even while the user is choosing.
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
        default:
            return ui::FrameWindow::OnMessage(message, result);
    }
}

void JukeboxWindow::OnCommand(int id, int code) {
    media::Playback& playback = m_jukebox.Player();
    if (id == kPlaylistsId) {
        const int index = m_playlists.GetCurSel();
        // Other notifications of the combo box are dropped, and so is a change that leaves no
        // valid row selected.
        if (code == ui::CBN_SELCHANGE && index >= 0 &&
            static_cast<std::size_t>(index) < m_entries.size()) {
            const Entry& entry = m_entries[static_cast<std::size_t>(index)];
            // The ids are copied into a PlaylistId before Select runs, so the call does not depend
            // on entry if m_entries is refilled meanwhile.
            m_jukebox.Select({entry.source, entry.playlist});
        }
        return;
    }
    // Id 12 gives 2, which is kPlay. An id that belongs to no button falls through to default and
    // does nothing.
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
