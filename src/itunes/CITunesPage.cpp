#include "itunes/CITunesPage.h"

#include "automation/AutomationError.h"
#include "automation/HandheldText.h"
#include "automation/IConnectionPointContainer.h"
#include "automation/ObjectRegistry.h"
#include "itunes/ITunesIds.h"
#include "pages/CWaitDlg.h"
#include "pages/PlayerControls.h"
#include "pages/PlayerDefaults.h"
#include "pages/RemoteMessages.h"
#include "resources/FormatString.h"
#include "resources/ResourceIds.h"
#include "resources/Resources.h"
#include "ui/ComboBox.h"
#include "ui/MessageMap.h"
#include "ui/RedrawOff.h"
#include "ui/SettingsStore.h"

using namespace resources;
using itunes::IITBrowserWindow;
using itunes::IITPlaylist;
using itunes::IITPlaylistCollection;
using itunes::IITSource;
using itunes::IITSourceCollection;
using itunes::IITTrack;
using itunes::IITTrackCollection;
using itunes::IiTunes;

namespace {

constexpr std::int32_t kVolumeStep = 5;

using Entry = ui::MessageEntry<CITunesPage>;
constexpr Entry kMessageMap[] = {
    Entry::OnMessage(WM_PLAYLISTSCHANGED, &CITunesPage::OnPlaylistsChanged),
    Entry::OnMessage(WM_JUKEBOXQUITTING, &CITunesPage::OnJukeboxQuitting),
    Entry::OnCommand(IDC_PLAYLIST, &CITunesPage::OnSelectPlaylist, ui::CBN_SELCHANGE),
    Entry::OnCommand(IDC_START, &CITunesPage::OnStart),
    Entry::OnCommand(IDC_RESTART, &CITunesPage::OnStart),
    Entry::OnCommand(IDC_PAUSE, &CITunesPage::OnPause),
    Entry::OnCommand(IDC_CLOSE, &CITunesPage::OnClose),
    Entry::OnCommand(IDC_FIRST, &CITunesPage::OnFirst),
    Entry::OnCommand(IDC_LAST, &CITunesPage::OnLast),
    Entry::OnCommand(IDC_PREVIOUS, &CITunesPage::OnPrevious),
    Entry::OnCommand(IDC_NEXT, &CITunesPage::OnNext),
    Entry::OnCommand(IDC_VOLUP, &CITunesPage::OnVolumeUp),
    Entry::OnCommand(IDC_VOLDOWN, &CITunesPage::OnVolumeDown),
    Entry::OnCommand(IDC_SHOWPLAYER, &CITunesPage::OnShowPlayer),
    Entry::OnCommand(IDC_FULLSCREEN, &CITunesPage::OnFullScreen),
};

// Only the exact constant counts as true; another nonzero value does not.
bool IsTrue(short value) {
    return value == itunes::kTrue;
}

short Boolean(bool value) {
    return value ? itunes::kTrue : itunes::kFalse;
}

}  // namespace

CITunesPage::CITunesPage(IPageOwner* owner, ui::Window* parent)
    : CControlPage(IDD_ITUNES, owner, parent) {
    m_strShortName = "iTunes";
    m_dwCapabilities = player::kCapabilities;
    m_keyMap = player::kKeyMap;
    AddActions(player::kActions);
}

bool CITunesPage::OnMessage(const ui::Message& message, ui::LRESULT& result) {
    // The table goes first; the base class sees only what the table did not handle.
    return ui::DispatchMessageMap<CITunesPage>(kMessageMap, *this, message, result) ||
           CControlPage::OnMessage(message, result);
}

// ---- start-up ---------------------------------------------------------------

bool CITunesPage::OnInitDialog() {
    CControlPage::OnInitDialog();
    ui::Dialog& mainWindow = m_pOwner->MainWindow();
    CWaitDlg wait(&mainWindow);
    wait.SetText(FormatString(IDS_WAIT_STARTING, m_strShortName.c_str()));

    // The short name is part of the settings key, here "iTunesView", and SaveView writes the same
    // key. Changing the name would lose the saved view.
    const std::uint32_t view =
        m_pOwner->Settings().GetProfileInt(SettingsStore::kOptions, m_strShortName + "View", 0);
    player::ShowView(*this, view);

    // An exception must not leave this handler, or the controls would not be updated and the wait
    // dialog would not be closed by the lines below.
    try {
        Connect();
    } catch (const std::exception&) {
        // Whatever was reached is let go; the page goes on without the jukebox.
        CloseTarget();
    }
    UpdateControls();
    wait.DestroyWindow();
    return true;
}

void CITunesPage::Connect() {
    const automation::DispatchRef created = m_pOwner->Automation().Create(itunes::kClassId);
    // Casting a null reference gives null again, so the one check below covers both a jukebox that
    // could not be created and an object of another type.
    m_pITunes = std::dynamic_pointer_cast<IiTunes>(created);
    if (!m_pITunes) {
        return;  // no jukebox: no message, the page shows "No connection"
    }
    // Connected before the first fill, so a change fired while the playlists are being read still
    // posts a rebuild. The sink only posts, so it cannot disturb the fill itself.
    AdviseEvents();
    std::shared_ptr<IITBrowserWindow> browser;
    m_pITunes->get_BrowserWindow(&browser);
    if (browser) {
        browser->put_Minimized(itunes::kTrue);
    }
    RebuildPlaylists();
}

void CITunesPage::Rejoin() {
    m_bRejoin = false;
    CloseTarget();
    try {
        Connect();
    } catch (const std::exception&) {
        CloseTarget();
    }
    if (!IsConnected()) {
        return;
    }
    m_strNotice = FormatString(IDS_JOINED, JukeboxName().c_str());
    m_bNoticeNew = true;
}

std::string CITunesPage::JukeboxName() const {
    std::shared_ptr<IITSourceCollection> sources;
    m_pITunes->get_Sources(&sources);
    std::int32_t count = 0;
    std::shared_ptr<IITSource> source;
    if (sources && sources->get_Count(&count).Succeeded() && count > 0) {
        sources->get_Item(1, &source);
    }
    std::optional<std::string> name;
    if (source) {
        source->get_Name(&name);
    }
    return name ? automation::ToHandheldText(*name, wire::kMaxTextBytes) : m_strShortName;
}

void CITunesPage::AdviseEvents() {
    // A cross-cast to another interface of the same object; it gives null when the object has no
    // connection points.
    const auto container =
        std::dynamic_pointer_cast<automation::IConnectionPointContainer>(m_pITunes);
    if (!container) {
        return;  // the page works without events
    }
    std::shared_ptr<automation::IConnectionPoint> point;
    if (!container->FindConnectionPoint(itunes::kEventsInterfaceId, &point).Succeeded() || !point) {
        return;
    }
    m_pConnectionPoint = std::move(point);
    m_pSink = std::make_shared<CITunesEvents>(GetHandle());
    // After a refusal there is no valid cookie. Dropping both members makes the later Unadvise
    // return at once instead of using it.
    if (!m_pConnectionPoint->Advise(m_pSink, &m_dwCookie).Succeeded()) {
        m_pConnectionPoint.reset();
        m_pSink.reset();
    }
}

// ---- the playlist list ------------------------------------------------------

ui::LRESULT CITunesPage::OnPlaylistsChanged(ui::WPARAM, ui::LPARAM) {
    Guarded([this] { RebuildPlaylists(); });
    return 0;
}

ui::LRESULT CITunesPage::OnJukeboxQuitting(ui::WPARAM, ui::LPARAM) {
    m_bRejoin = true;
    return 0;
}

void CITunesPage::RebuildPlaylists() {
    if (m_bRebuilding) {
        m_bRebuildAgain = true;
        return;
    }
    m_bRebuilding = true;
    struct Rebuilding {
        bool& flag;
        ~Rebuilding() { flag = false; }
    } rebuilding{m_bRebuilding};
    do {
        m_bRebuildAgain = false;
        FillPlaylists();
    } while (m_bRebuildAgain);
}

void CITunesPage::FillPlaylists() {
    auto* list = Item<ui::ComboBox>(IDC_PLAYLIST);
    if (!IsConnected() || list == nullptr) {
        return;
    }
    int select = ui::ComboBox::kError;
    {
        const ui::RedrawOff redrawOff(*list);
        list->ResetContent();
        m_playlists.clear();

        // The playlist the jukebox shows, to select it again afterwards.
        bool remembered = false;
        std::int32_t shownSource = 0;
        std::int32_t shownPlaylist = 0;
        {
            std::shared_ptr<IITBrowserWindow> browser;
            m_pITunes->get_BrowserWindow(&browser);
            std::shared_ptr<IITPlaylist> shown;
            if (browser) {
                browser->get_SelectedPlaylist(&shown);
            }
            if (shown) {
                std::int32_t track = 0;
                std::int32_t database = 0;
                remembered = shown->GetITObjectIDs(&shownSource, &shownPlaylist, &track, &database)
                                 .Succeeded();
            }
        }

        std::shared_ptr<IITSourceCollection> sources;
        m_pITunes->get_Sources(&sources);
        std::int32_t sourceCount = 0;
        if (sources) {
            sources->get_Count(&sourceCount);
        }
        for (std::int32_t i = 1; i <= sourceCount; ++i) {
            std::shared_ptr<IITSource> source;
            sources->get_Item(i, &source);
            std::shared_ptr<IITPlaylistCollection> playlists;
            if (source) {
                source->get_Playlists(&playlists);
            }
            std::int32_t playlistCount = 0;
            if (playlists) {
                playlists->get_Count(&playlistCount);
            }
            for (std::int32_t j = 1; j <= playlistCount; ++j) {
                std::shared_ptr<IITPlaylist> playlist;
                playlists->get_Item(j, &playlist);
                if (!playlist) {
                    continue;
                }
                std::int32_t trackCount = 0;
                {
                    std::shared_ptr<IITTrackCollection> tracks;
                    playlist->get_Tracks(&tracks);
                    if (tracks) {
                        tracks->get_Count(&trackCount);
                    }
                }
                std::optional<std::string> name;
                playlist->get_Name(&name);
                // An entry without a name could not be told apart in the list.
                if (!name || name->empty() || trackCount <= 0) {
                    continue;
                }
                const int index = list->AddString(*name);
                m_playlists.emplace_back(i, j);
                if (remembered) {
                    std::int32_t sourceId = 0;
                    std::int32_t playlistId = 0;
                    std::int32_t track = 0;
                    std::int32_t database = 0;
                    if (playlist->GetITObjectIDs(&sourceId, &playlistId, &track, &database)
                            .Succeeded() &&
                        sourceId == shownSource && playlistId == shownPlaylist) {
                        select = index;
                    }
                }
            }
        }
    }
    list->SetCurSel(select);
}

// Walks from the sources down to the playlist again, as only positions are stored. They are those
// of the last rebuild. Needs a connected jukebox; a step that yields nothing makes the result
// null.
std::shared_ptr<IITPlaylist> CITunesPage::PlaylistAt(const PlaylistEntry& entry) const {
    std::shared_ptr<IITSourceCollection> sources;
    m_pITunes->get_Sources(&sources);
    std::shared_ptr<IITSource> source;
    if (sources) {
        sources->get_Item(entry.first, &source);
    }
    std::shared_ptr<IITPlaylistCollection> playlists;
    if (source) {
        source->get_Playlists(&playlists);
    }
    std::shared_ptr<IITPlaylist> playlist;
    if (playlists) {
        playlists->get_Item(entry.second, &playlist);
    }
    return playlist;
}

void CITunesPage::OnSelectPlaylist() {
    const auto* list = Item<ui::ComboBox>(IDC_PLAYLIST);
    const int index = list != nullptr ? list->GetCurSel() : ui::ComboBox::kError;
    // The index must also lie inside m_playlists, because it is used there unchecked in the action
    // below.
    if (!IsConnected() || index < 0 || static_cast<std::size_t>(index) >= m_playlists.size()) {
        return;
    }
    // Runs without a refresh, so m_bActed is not set and the next QueryStatus reports only if the
    // key or the text differs.
    Act(
        [this, index] {
            const std::shared_ptr<IITPlaylist> playlist =
                PlaylistAt(m_playlists[static_cast<std::size_t>(index)]);
            if (!playlist) {
                return;
            }
            std::shared_ptr<IITBrowserWindow> browser;
            m_pITunes->get_BrowserWindow(&browser);
            if (browser) {
                // The jukebox takes the playlist as a dispatch value by pointer, so the variant
                // must live until the call returns.
                const automation::Variant shown{automation::DispatchRef(playlist)};
                browser->put_SelectedPlaylist(&shown);
            }
        },
        false);
}

// ---- polling and describing -------------------------------------------------

std::string CITunesPage::TrackText() const {
    std::shared_ptr<IITTrack> track;
    m_pITunes->get_CurrentTrack(&track);
    if (!track) {
        return LoadString(IDS_READY);
    }
    std::optional<std::string> name;
    track->get_Name(&name);
    // Only what a frame shows is converted, however long the tags are.
    std::string text =
        name ? automation::ToHandheldText(*name, wire::kMaxTextBytes) : LoadString(IDS_READY);
    std::optional<std::string> artist;
    track->get_Artist(&artist);
    if (artist && text.size() < wire::kMaxTextBytes) {
        text += " - " + automation::ToHandheldText(*artist, wire::kMaxTextBytes - text.size());
    }
    return text;
}

bool CITunesPage::QueryStatus(std::uint32_t& word, std::string& text) {
    if (m_bRejoin) {
        Rejoin();
    }
    const auto* list = Item<ui::ComboBox>(IDC_PLAYLIST);
    const bool selected = list != nullptr && list->GetCurSel() >= 0;
    const bool connected = IsConnected();
    const std::int32_t key = !connected ? kNoConnection : selected ? kPlaylistSelected : 0;
    // The status text of a selected playlist is the current track's.
    std::string newText = key == kPlaylistSelected ? TrackText() : m_strStatus;
    const bool acted = std::exchange(m_bActed, false);
    bool changed = acted || key != m_nStateKey || newText != m_strStatus;
    // An action tells its own outcome instead.
    if (std::exchange(m_bNoticeNew, false) && !acted) {
        m_strNoticeOver = newText;
        changed = true;
    } else if (!m_strNotice.empty()) {
        // Only a playing track's text moves on; the others are the page's own.
        const bool moved = key == kPlaylistSelected && newText != m_strNoticeOver;
        if (!acted && key == m_nStateKey && !moved) {
            return false;  // the notice stands
        }
        m_strNotice.clear();
        changed = true;
    }
    if (!changed) {
        return false;
    }
    m_nStateKey = key;
    m_nItemPos = 0;
    text = std::move(newText);
    DescribeStatus(word, text);
    if (!m_strNotice.empty()) {
        text = m_strNotice;
    }
    return true;
}

void CITunesPage::DescribeStatus(std::uint32_t& word, std::string& text) {
    if (m_nStateKey == 0) {
        word = player::kListBit;
        text = LoadString(IDS_NOPLAYLIST);
        return;
    }
    // The connection is asked for again because the calls below use m_pITunes without a check.
    if (m_nStateKey == kNoConnection || !IsConnected()) {
        word = 0;
        text = LoadString(IDS_NOCONNECTION);
        return;
    }
    word = player::kListBit;
    short previous = itunes::kFalse;
    std::int32_t playPauseStop = 0;
    short next = itunes::kFalse;
    // The outputs start as false and 0, so a call that writes nothing adds no bits. Play and pause
    // come from one value, so at most one of them is offered.
    m_pITunes->GetPlayerButtonsState(&previous, &playPauseStop, &next);
    if (playPauseStop == itunes::kPlayEnabled) {
        word |= player::kPlayBit;
    }
    if (playPauseStop == itunes::kPauseEnabled) {
        word |= player::kPauseBit;
    }
    if (IsTrue(previous)) {
        word |= player::kPreviousBit;
    }
    if (IsTrue(next)) {
        word |= player::kNextBit;
    }
    {
        std::shared_ptr<IITTrack> track;
        m_pITunes->get_CurrentTrack(&track);
        // Stop and winding depend on there being a current track, not on the button state.
        if (track) {
            word |= player::kStopBit | player::kFastForwardBit | player::kFastReverseBit;
        }
    }
    short volumeEnabled = itunes::kFalse;
    m_pITunes->get_SoundVolumeControlEnabled(&volumeEnabled);
    if (IsTrue(volumeEnabled)) {
        word |= player::kVolumeUpBit | player::kVolumeDownBit;
    }
}

void CITunesPage::UpdateControls() {
    player::UpdateControls(*this, m_dwStatus, m_strStatus);
}

// ---- actions ----------------------------------------------------------------

template <class Action>
void CITunesPage::Act(Action action, bool refresh) {
    if (m_bRejoin) {
        Rejoin();
    }
    if (!IsConnected()) {
        return;
    }
    Guarded([&] {
        action();
        if (refresh) {
            m_bActed = true;
            RefreshStatus();
        }
    });
}

void CITunesPage::Start() {
    Act([this] {
        // Resume ends a running fast forward or rewind; Play then starts a player that is paused
        // or stopped.
        m_pITunes->Resume();
        m_pITunes->Play();
    });
}

void CITunesPage::Wind(automation::CallStatus (IiTunes::*wind)()) {
    Act([this, wind] {
        // Works as a toggle: while the player winds in either direction, the next press returns to
        // normal play. Rewind pressed during fast forward therefore resumes and does not reverse.
        // If the state is not delivered, it counts as stopped and winding starts.
        std::int32_t state = itunes::kPlayerStopped;
        m_pITunes->get_PlayerState(&state);
        if (state == itunes::kPlayerFastForward || state == itunes::kPlayerRewind) {
            m_pITunes->Resume();
        } else {
            (m_pITunes.get()->*wind)();
        }
    });
}

void CITunesPage::ChangeVolume(std::int32_t delta) {
    // The step is added to the volume just read, so a change made in the jukebox itself is kept:
    // 40 becomes 45. No refresh is needed, as the status tells only whether the volume can be
    // changed, not its level.
    Act(
        [this, delta] {
            std::int32_t volume = 0;
            // Without the current volume there is nothing to add to.
            if (m_pITunes->get_SoundVolume(&volume).Succeeded()) {
                m_pITunes->put_SoundVolume(volume + delta);
            }
        },
        false);
}

void CITunesPage::OnStart() {
    Start();
}
void CITunesPage::OnPause() {
    Act([this] { m_pITunes->Pause(); });
}
void CITunesPage::OnClose() {
    Act([this] { m_pITunes->Stop(); });
}
void CITunesPage::OnFirst() {
    // The first and last buttons change the track, while previous and next wind within it.
    Act([this] { m_pITunes->PreviousTrack(); });
}
void CITunesPage::OnLast() {
    Act([this] { m_pITunes->NextTrack(); });
}
void CITunesPage::OnPrevious() {
    Wind(&IiTunes::Rewind);
}
void CITunesPage::OnNext() {
    Wind(&IiTunes::FastForward);
}
void CITunesPage::OnVolumeUp() {
    ChangeVolume(kVolumeStep);
}
void CITunesPage::OnVolumeDown() {
    ChangeVolume(-kVolumeStep);
}

// ---- the handheld -----------------------------------------------------------

void CITunesPage::OnLinkByte(std::uint8_t code) {
    CControlPage::OnLinkByte(code);
    // Checked after the base class has had the byte. On arrival the main window makes room for the
    // browser window, and the same byte still goes on to ActOnCode.
    if (m_nLinkState == arrived) {
        m_pOwner->MainWindow().ShowWindow(ui::SW_MINIMIZE);
        ShowBrowserByCheckBoxes();
    }
    ActOnCode(code);
}

void CITunesPage::ActOnCode(std::uint8_t code) {
    // The bytes use the button handlers, so both ways get the same connection check and refresh.
    // OnLinkByte passes on each byte it receives, so unlisted ones must fall through without
    // effect.
    switch (code) {
        case 'S':
        case 'R':
            Start();
            break;
        case 'W':
            OnPause();
            break;
        case 'E':
            OnClose();
            break;
        case 'F':
            OnFirst();
            break;
        case 'L':
            OnLast();
            break;
        case 'P':
            OnPrevious();
            break;
        case 'N':
            OnNext();
            break;
        case '+':
            OnVolumeUp();
            break;
        case '-':
            OnVolumeDown();
            break;
        case wire::kLeave:
            // Undoes what the arrival did: the main window comes back and the browser is
            // minimized. When the owner ignores disconnects, both windows stay as they are.
            if (!m_pOwner->IgnoreDisconnect()) {
                m_pOwner->MainWindow().ShowWindow(ui::SW_RESTORE);
                MinimizeBrowser();
            }
            break;
        default:
            break;
    }
}

void CITunesPage::ShowBrowserByCheckBoxes() {
    Act(
        [this] {
            std::shared_ptr<IITBrowserWindow> browser;
            m_pITunes->get_BrowserWindow(&browser);
            if (!browser) {
                return;
            }
            // The full-screen box counts only while the player is to be shown. The window is
            // brought back before its size is set, and an unticked box clears an earlier maximized
            // state.
            if (IsDlgButtonChecked(IDC_SHOWPLAYER)) {
                browser->put_Minimized(itunes::kFalse);
                browser->put_Maximized(Boolean(IsDlgButtonChecked(IDC_FULLSCREEN)));
            } else {
                browser->put_Minimized(itunes::kTrue);
            }
        },
        false);
}

void CITunesPage::MinimizeBrowser() {
    Act(
        [this] {
            std::shared_ptr<IITBrowserWindow> browser;
            m_pITunes->get_BrowserWindow(&browser);
            if (browser) {
                browser->put_Minimized(itunes::kTrue);
            }
        },
        false);
}

// ---- the view check boxes ---------------------------------------------------

void CITunesPage::OnShowPlayer() {
    // Full screen has no meaning without a shown player, so its box follows this one. The browser
    // window does not change now; the boxes are applied when the handheld arrives.
    EnableDlgItem(IDC_FULLSCREEN, IsDlgButtonChecked(IDC_SHOWPLAYER));
    SaveView();
}

void CITunesPage::OnFullScreen() {
    SaveView();
}

void CITunesPage::SaveView() {
    // Stores both boxes as one number, which OnInitDialog reads back and hands to ShowView.
    m_pOwner->Settings().WriteProfileInt(SettingsStore::kOptions, m_strShortName + "View",
                                         player::CheckedView(*this));
}

// ---- closing ----------------------------------------------------------------

void CITunesPage::Unadvise() {
    // Null when the jukebox offered no events, refused the sink or was already disconnected;
    // m_dwCookie is then not to be used.
    if (!m_pConnectionPoint) {
        return;
    }
    // The connection point holds the sink until it lets go of it.
    const std::shared_ptr<automation::IConnectionPoint> point = std::move(m_pConnectionPoint);
    // The members are emptied before the call, so a repeated Unadvise does not use the cookie
    // twice. The local reference keeps the connection point alive meanwhile.
    m_pConnectionPoint.reset();
    m_pSink.reset();
    point->Unadvise(m_dwCookie);
}

void CITunesPage::CloseTarget() {
    // No reset of the page's state and no frames: the jukebox only goes.
    if (!IsConnected()) {
        return;
    }
    // The local reference keeps the jukebox alive for Quit, while the page has already given up
    // its own and holds none even if a call below throws.
    const std::shared_ptr<IiTunes> jukebox = std::move(m_pITunes);
    m_pITunes.reset();
    Guarded([&] {
        // Comes before Quit, so the sink is disconnected by the time the jukebox shuts down.
        Unadvise();
        jukebox->Quit();
    });
}
