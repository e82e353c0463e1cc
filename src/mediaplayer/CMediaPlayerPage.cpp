/*
 * Lets the dialog's buttons and the handheld's bytes drive one media player through automation.
 * Both routes end in the same transport methods, called through Guarded, and those methods refresh
 * the status afterwards. In the other direction QueryStatus compares the play state and item text
 * with the last ones, and DescribeStatus turns a change into the word of available operations and
 * the text. Full screen is armed first and applied only once a status change finds the player
 * playing.
 */
#include "mediaplayer/CMediaPlayerPage.h"

#include "automation/HandheldText.h"
#include "pages/CWaitDlg.h"
#include "pages/PlayerControls.h"
#include "pages/PlayerDefaults.h"
#include "pages/RemoteMessages.h"
#include "resources/FormatString.h"
#include "resources/Resources.h"
#include "ui/MessageMap.h"
#include "ui/RedrawOff.h"
#include "ui/SettingsStore.h"

using namespace resources;

namespace {

// Kept in m_nStateKey beside the player's own play states, so a play state of 0 is described as no
// playlist too.
constexpr std::int32_t kNoPlaylist = 0;
// The player's play state for playing, wmppsPlaying.
constexpr std::int32_t kPlaying = 3;
// The player's volume runs from 0 to 100, so twenty steps cross it.
constexpr std::int32_t kVolumeStep = 5;

// The availability questions, in the order they are asked.
struct Availability {
    // The name the player knows the operation by, as IsAvailable expects it.
    const char* operation;
    std::uint32_t bit;
};
constexpr Availability kAvailability[] = {
    {"stop", player::kStopBit},
    {"play", player::kPlayBit},
    {"pause", player::kPauseBit},
    {"previous", player::kPreviousBit},
    {"fastReverse", player::kFastReverseBit},
    {"next", player::kNextBit},
    {"fastForward", player::kFastForwardBit},
};

using Entry = ui::MessageEntry<CMediaPlayerPage>;
// Tried before the base class's handling. The playlist entry reacts to a changed selection only,
// not to the list's other notifications.
constexpr Entry kMessageMap[] = {
    Entry::OnCommand(IDC_START, &CMediaPlayerPage::OnStart),
    Entry::OnCommand(IDC_PAUSE, &CMediaPlayerPage::OnPause),
    Entry::OnCommand(IDC_RESTART, &CMediaPlayerPage::OnRestart),
    Entry::OnCommand(IDC_CLOSE, &CMediaPlayerPage::OnClose),
    Entry::OnCommand(player::kPreviousTrackId, &CMediaPlayerPage::OnPreviousTrack),
    Entry::OnCommand(player::kNextTrackId, &CMediaPlayerPage::OnNextTrack),
    Entry::OnCommand(player::kFastReverseId, &CMediaPlayerPage::OnFastReverse),
    Entry::OnCommand(player::kFastForwardId, &CMediaPlayerPage::OnFastForward),
    Entry::OnCommand(IDC_VOLUP, &CMediaPlayerPage::OnVolumeUp),
    Entry::OnCommand(IDC_VOLDOWN, &CMediaPlayerPage::OnVolumeDown),
    Entry::OnCommand(IDC_SHOWPLAYER, &CMediaPlayerPage::OnShowPlayer),
    Entry::OnCommand(IDC_FULLSCREEN, &CMediaPlayerPage::OnFullScreen),
    Entry::OnCommand(IDC_PLAYLIST, &CMediaPlayerPage::OnSelectPlaylist, ui::CBN_SELCHANGE),
    Entry::OnMessage(WM_PLAYLISTSCHANGED, &CMediaPlayerPage::OnPlaylistsChanged),
};

}  // namespace

CMediaPlayerPage::CMediaPlayerPage(IPageOwner* owner, ui::Window* parent)
    : CControlPage(IDD_MEDIAPLAYER, owner, parent) {
    // Also the start of the settings key: the view is kept under "WMPView".
    m_strShortName = "WMP";
    m_dwCapabilities = player::kCapabilities;
    m_keyMap = player::kKeyMap;
    AddActions(player::kActions);
}

CMediaPlayerPage::~CMediaPlayerPage() {
    // The player goes before the window that Create set up together with it.
    m_player.Destroy();
    m_wndPlayer.DestroyWindow();
}

bool CMediaPlayerPage::OnMessage(const ui::Message& message, ui::LRESULT& result) {
    return ui::DispatchMessageMap<CMediaPlayerPage>(kMessageMap, *this, message, result) ||
           CControlPage::OnMessage(message, result);
}

bool CMediaPlayerPage::OnInitDialog() {
    // The base class's answer about the focus is kept and returned at the end, after the player
    // has been set up.
    const bool focusFirst = CControlPage::OnInitDialog();
    CWaitDlg wait(&m_pOwner->MainWindow());
    wait.SetText(FormatString(IDS_WAIT_STARTING, m_strShortName.c_str()));
    const std::uint32_t view =
        m_pOwner->Settings().GetProfileInt(SettingsStore::kOptions, m_strShortName + "View", 0);
    player::ShowView(*this, view);
    m_bPlayerReady = m_wndPlayer.Create(*this, m_player, m_pOwner->Automation());
    // Failure does not close the page: FillPlaylists then returns early and QueryStatus reports no
    // connection.
    if (!m_bPlayerReady) {
        m_pOwner->MainWindow().MessageBox(LoadString(IDS_ERR_MEDIAPLAYER));
    }
    Guarded([this] { FillPlaylists(); });
    UpdateControls();
    wait.DestroyWindow();
    return focusFirst;
}

// ---- the playlist list ------------------------------------------------------

void CMediaPlayerPage::FillPlaylists() {
    auto* list = Item<ui::ComboBox>(IDC_PLAYLIST);
    if (!m_bPlayerReady || list == nullptr) {
        return;
    }
    // Stays kError when no entry has the current playlist's name; QueryStatus treats a negative
    // selection as no playlist.
    int selection = ui::ComboBox::kError;
    {
        // Redrawing is off only while the list is rebuilt; the block ends before SetCurSel, so the
        // selection is made with drawing on again.
        const ui::RedrawOff redrawOff(*list);
        list->ResetContent();
        const std::string current = m_player.GetCurrentPlaylist().GetName();
        const auto append = [&](const CWMPPlaylist& playlist) {
            // Empty playlists are left out, so a current playlist without items is not selected by
            // its own entry.
            if (playlist.GetCount() > 0) {
                const std::string name = playlist.GetName();
                const int index = list->AddString(name);
                if (name == current) {
                    selection = index;  // the last match wins
                }
            }
        };
        {
            const CWMPPlaylistArray library = m_player.GetPlaylistCollection().GetAll();
            for (std::int32_t i = 0; i < library.GetCount(); ++i) {
                append(library.Item(i));
            }
        }
        // Discs come after the library, so when both have the current name the disc's entry ends
        // up selected.
        const CWMPCdromCollection drives = m_player.GetCdromCollection();
        for (std::int32_t i = 0; i < drives.GetCount(); ++i) {
            append(drives.Item(i).GetPlaylist());
        }
    }
    list->SetCurSel(selection);
}

ui::LRESULT CMediaPlayerPage::OnPlaylistsChanged(ui::WPARAM, ui::LPARAM) {
    // The list is rebuilt as a whole; the message's parameters are not used.
    Guarded([this] { FillPlaylists(); });
    return 0;
}

void CMediaPlayerPage::OnSelectPlaylist() {
    Guarded([this] { SelectPlaylist(); });
}

void CMediaPlayerPage::SelectPlaylist() {
    const auto* list = Item<ui::ComboBox>(IDC_PLAYLIST);
    if (list == nullptr || list->GetCurSel() < 0) {
        return;
    }
    // The list holds names only, so the playlist has to be looked up again, and it may have gone
    // since the list was filled.
    const std::string name = list->GetLBText(list->GetCurSel());
    {
        // The library's playlist before a disc of the same name.
        const CWMPPlaylistArray found = m_player.GetPlaylistCollection().GetByName(name);
        // Several playlists can share a name; the first one found is taken.
        if (found.GetCount() > 0) {
            m_player.SetCurrentPlaylist(found.Item(0));
            return;
        }
    }
    // Reached only when the library has no playlist of that name. If no disc has it either, the
    // current playlist stays as it is.
    const CWMPCdromCollection drives = m_player.GetCdromCollection();
    for (std::int32_t i = 0; i < drives.GetCount(); ++i) {
        const CWMPPlaylist playlist = drives.Item(i).GetPlaylist();
        if (playlist.GetName() == name) {
            m_player.SetCurrentPlaylist(playlist);
            return;
        }
    }
}

// ---- polling and describing -------------------------------------------------

bool CMediaPlayerPage::QueryStatus(std::uint32_t& word, std::string& text) {
    const auto* list = Item<ui::ComboBox>(IDC_PLAYLIST);
    std::int32_t state = 0;
    // Without a player FillPlaylists adds no entries, so nothing is selected and the player is not
    // asked for its state.
    if (list != nullptr && list->GetCurSel() >= 0) {
        state = m_player.GetPlayState();
        text = CurrentItemText();
    } else {
        state = m_bPlayerReady ? kNoPlaylist : kNoConnection;
        // Setting the text to the last one leaves the decision below to the state alone.
        text = m_strStatus;
    }
    // Two polls that find state 3 and the same title report once; a pause to state 2 is reported
    // although the title is unchanged.
    if (state == m_nStateKey && text == m_strStatus) {
        return false;
    }
    // Must be stored before DescribeStatus, which reads the state from here and not from a
    // parameter.
    m_nStateKey = state;
    m_nItemPos = 0;
    DescribeStatus(word, text);
    return true;
}

std::string CMediaPlayerPage::CurrentItemText() const {
    const CWMPMedia media = m_player.GetCurrentMedia();
    // No current item: the ready text stands in for a title.
    if (media.IsNull()) {
        return LoadString(IDS_READY);
    }
    // Only what a frame shows is converted, however long the tags are.
    std::string text = automation::ToHandheldText(media.GetName(), wire::kMaxTextBytes);
    const std::string author = media.GetItemInfo("Author");
    // The author gets only the room the name leaves, and a name that fills the limit goes alone.
    // The size test also keeps the unsigned subtraction below from wrapping.
    if (!author.empty() && text.size() < wire::kMaxTextBytes) {
        text += " - " + automation::ToHandheldText(author, wire::kMaxTextBytes - text.size());
    }
    return text;
}

void CMediaPlayerPage::DescribeStatus(std::uint32_t& word, std::string& text) {
    // The two states of the page's own replace the text; for the player's states the item text
    // from QueryStatus stays.
    if (m_nStateKey == kNoPlaylist) {
        word = player::kListBit;
        text = LoadString(IDS_NOPLAYLIST);
        return;
    }
    if (m_nStateKey == kNoConnection) {
        // Without a player no operation is offered, so even the list bit is off.
        word = 0;
        text = LoadString(IDS_NOCONNECTION);
        return;
    }
    // The player accepts full screen only while it is playing, so the request waits here until
    // that state is seen.
    if (m_nStateKey == kPlaying && m_bFullScreenArmed) {
        ApplyFullScreen();
    }
    word = player::kListBit;
    {
        const CWMPControls controls = m_player.GetControls();
        // Each yes adds one bit: with only stop and pause available the loop leaves the list, stop
        // and pause bits set.
        for (const Availability& query : kAvailability) {
            if (controls.IsAvailable(query.operation)) {
                word |= query.bit;
            }
        }
    }
    // Volume up and down share one question, so their bits are set together or not at all.
    if (m_player.GetSettings().IsAvailable("Volume")) {
        word |= player::kVolumeUpBit | player::kVolumeDownBit;
    }
}

void CMediaPlayerPage::ApplyFullScreen() {
    // Full screen is left alone while the player window is not wanted. With the window wanted, a
    // cleared full screen box switches it off.
    if (IsDlgButtonChecked(IDC_SHOWPLAYER)) {
        try {
            m_player.SetFullScreen(IsDlgButtonChecked(IDC_FULLSCREEN));
        } catch (const automation::AutomationError&) {
            // Full screen is a nicety; playback goes on without it.
        }
    }
    // Cleared whether or not anything was applied, so one arming gives one attempt and later
    // status changes do not repeat it.
    m_bFullScreenArmed = false;
}

void CMediaPlayerPage::UpdateControls() {
    player::UpdateControls(*this, m_dwStatus, m_strStatus);
}

// ---- the transport ----------------------------------------------------------

void CMediaPlayerPage::Play() {
    m_player.GetControls().Play();
    // Comes after the command, so the refresh can see its effect; a command that throws skips it.
    // The other transport methods keep this order.
    RefreshStatus();
}

void CMediaPlayerPage::Pause() {
    m_player.GetControls().Pause();
    RefreshStatus();
}

void CMediaPlayerPage::Stop() {
    m_player.GetControls().Stop();
    RefreshStatus();
}

void CMediaPlayerPage::PreviousTrack() {
    m_player.GetControls().Previous();
    RefreshStatus();
}

void CMediaPlayerPage::NextTrack() {
    m_player.GetControls().Next();
    RefreshStatus();
}

// A scan pressed again, while the rate is off normal, returns to playing.
void CMediaPlayerPage::FastReverse() {
    // Normal speed is 1.0. Any other rate means a scan is running, forward or backward, so this
    // key also ends a fast forward instead of reversing it.
    if (m_player.GetSettings().GetRate() != 1.0) {
        m_player.GetControls().Play();
    } else {
        m_player.GetControls().FastReverse();
    }
    RefreshStatus();
}

void CMediaPlayerPage::FastForward() {
    // The same toggle: the first press at rate 1.0 scans, the next one finds another rate and
    // plays.
    if (m_player.GetSettings().GetRate() != 1.0) {
        m_player.GetControls().Play();
    } else {
        m_player.GetControls().FastForward();
    }
    RefreshStatus();
}

void CMediaPlayerPage::ChangeVolume(std::int32_t step) {
    // Unbounded here: the player keeps the volume in its own range.
    const CWMPSettings settings = m_player.GetSettings();
    // From 50 a step up asks for 55, from 98 for 103. No refresh follows, as neither the play
    // state nor the item text depends on the volume.
    settings.SetVolume(settings.GetVolume() + step);
}

void CMediaPlayerPage::OnStart() {
    Guarded([this] { Play(); });
}
void CMediaPlayerPage::OnPause() {
    Guarded([this] { Pause(); });
}
void CMediaPlayerPage::OnRestart() {
    // Restart is the same call as start, because the player's Play goes on from where a pause
    // stopped it.
    Guarded([this] { Play(); });
}
void CMediaPlayerPage::OnClose() {
    // Stops playback only; the page stays open.
    Guarded([this] { Stop(); });
}
void CMediaPlayerPage::OnPreviousTrack() {
    Guarded([this] { PreviousTrack(); });
}
void CMediaPlayerPage::OnNextTrack() {
    Guarded([this] { NextTrack(); });
}
void CMediaPlayerPage::OnFastReverse() {
    Guarded([this] { FastReverse(); });
}
void CMediaPlayerPage::OnFastForward() {
    Guarded([this] { FastForward(); });
}
void CMediaPlayerPage::OnVolumeUp() {
    Guarded([this] { ChangeVolume(kVolumeStep); });
}
void CMediaPlayerPage::OnVolumeDown() {
    Guarded([this] { ChangeVolume(-kVolumeStep); });
}

// ---- the view check boxes ---------------------------------------------------

void CMediaPlayerPage::OnShowPlayer() {
    // Takes effect at the next arrival; the window is not moved now.
    EnableDlgItem(IDC_FULLSCREEN, IsDlgButtonChecked(IDC_SHOWPLAYER));
    // Saved at once, so the choice is there the next time the page is opened.
    SaveView();
}

void CMediaPlayerPage::OnFullScreen() {
    // Only stored here; ApplyFullScreen reads the box itself when an armed request is due.
    SaveView();
}

void CMediaPlayerPage::SaveView() {
    // Uses the key that OnInitDialog reads, so the two must change together.
    m_pOwner->Settings().WriteProfileInt(SettingsStore::kOptions, m_strShortName + "View",
                                         player::CheckedView(*this));
}

// ---- the handheld -----------------------------------------------------------

void CMediaPlayerPage::OnLinkByte(std::uint8_t code) {
    // The base class handles the byte first, because the link state tested next has to be the one
    // after it.
    CControlPage::OnLinkByte(code);
    if (m_nLinkState == arrived) {
        m_pOwner->MainWindow().ShowWindow(ui::SW_MINIMIZE);
        // This is where the show-player box takes effect.
        m_wndPlayer.ShowWindow(IsDlgButtonChecked(IDC_SHOWPLAYER) ? ui::SW_SHOW : ui::SW_HIDE);
        m_bFullScreenArmed = true;
    }
    // The byte that brought the arrival goes on to ActOnCode as well, after the windows have been
    // arranged.
    Guarded([this, code] { ActOnCode(code); });
}

void CMediaPlayerPage::ActOnCode(std::uint8_t code) {
    switch (code) {
        case '+':
            ChangeVolume(kVolumeStep);
            break;
        case '-':
            ChangeVolume(-kVolumeStep);
            break;
        case 'E':
            Stop();
            break;
        case 'F':
            PreviousTrack();
            break;
        case 'L':
            NextTrack();
            break;
        case 'N':
            FastForward();
            break;
        case 'P':
            FastReverse();
            break;
        case 'R':
            Play();
            break;
        case 'S':
            Play();
            // 'S' differs from 'R' only in this: full screen follows at the next status change
            // that finds the player playing.
            m_bFullScreenArmed = true;
            break;
        case 'W':
            Pause();
            break;
        case wire::kLeave:
            // When the owner ignores disconnects, both windows stay as they are. Playback is not
            // stopped in either case.
            if (!m_pOwner->IgnoreDisconnect()) {
                m_pOwner->MainWindow().ShowWindow(ui::SW_RESTORE);
                m_wndPlayer.ShowWindow(ui::SW_HIDE);
            }
            break;
        // Other bytes need no action here; the base class has already seen them.
        default:
            break;
    }
}
